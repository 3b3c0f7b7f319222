/*
 * Maps each face file into memory on first request and hands out the same bytes from then on. The
 * presence checks go through data(), so asking whether a face is there already maps it; the folder
 * therefore has to be set before any check or read.
 */
#include "toolkit/BundledFaces.h"

#include <QFile>
#include <QtGlobal>

#include <sys/mman.h>
#include <sys/stat.h>

#include <atomic>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

#ifndef VELMORA_FONT_DIR
#define VELMORA_FONT_DIR "/usr/share/wine/fonts"
#endif

namespace {

struct FaceFile {
    const char *name;
    std::once_flag mapped;
    QByteArray data;
};

// In the order of BundledFace.
FaceFile faceFiles[] = {{"tahoma.ttf", {}, {}}, {"tahomabd.ttf", {}, {}}, {"ms_sans_serif.ttf", {}, {}}};

QString &folder()
{
    static QString path = QStringLiteral(VELMORA_FONT_DIR);
    return path;
}
std::atomic<bool> anyRead = false;

// The file's bytes, mapped read-only for the rest of the process; empty if
// it cannot be read.
QByteArray map(const QString &path)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info {};
    void *bytes = MAP_FAILED;
    // mmap refuses a length of zero, so an empty file counts as unreadable.
    if (fstat(fd, &info) == 0 && info.st_size > 0)
        bytes = mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    // A mapping outlives its descriptor, so one close serves success and failure alike.
    close(fd);
    if (bytes == MAP_FAILED)
        return {};
    // The array wraps the mapped pages without copying them, so it stays valid only because
    // nothing unmaps them.
    return QByteArray::fromRawData(static_cast<const char *>(bytes), qsizetype(info.st_size));
}

} // namespace

void BundledFaces::setFolder(const QString &path)
{
    Q_ASSERT_X(!anyRead, "BundledFaces::setFolder", "a face file has been read already");
    folder() = path;
}

QString BundledFaces::path(BundledFace face)
{
    return folder() + QLatin1Char('/') + QLatin1String(faceFiles[int(face)].name);
}

const QByteArray &BundledFaces::data(BundledFace face)
{
    FaceFile &file = faceFiles[int(face)];
    // Threads asking for the same face at once wait for one mapping; a failed attempt leaves the
    // data empty and is not repeated.
    std::call_once(file.mapped, [&file, face] {
        anyRead = true;
        file.data = map(path(face));
    });
    return file.data;
}

bool BundledFaces::present(BundledFace face)
{
    return !data(face).isEmpty();
}

bool BundledFaces::tahomaPresent()
{
    return present(BundledFace::Tahoma) && present(BundledFace::TahomaBold);
}

bool BundledFaces::allPresent()
{
    return tahomaPresent() && present(BundledFace::SansSerif);
}
