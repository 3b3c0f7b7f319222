#pragma once
// The three face files the layout's text is drawn from, bundled with the font
// package the program depends on. Each file is mapped into memory once for
// the whole process, so every thread's faces read the same pages.
#include <QByteArray>
#include <QString>

enum class BundledFace { Tahoma, TahomaBold, SansSerif };

namespace BundledFaces {
// Reads the files from `folder` instead of the package's; for tests, before
// the first face is read.
void setFolder(const QString &folder);
// Where the face's file is.
QString path(BundledFace face);
// The file's bytes; empty if it cannot be read.
const QByteArray &data(BundledFace face);
bool present(BundledFace face);
// Tahoma in both weights. The layout's Tahoma comes from the files only when
// both are there, so that no caption is set in a stand-in face beside
// captions in the bundled one.
bool tahomaPresent();
// Every file is there: none of the layout's text needs a stand-in face.
bool allPresent();
} // namespace BundledFaces
