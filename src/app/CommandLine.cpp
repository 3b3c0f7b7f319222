#include "app/CommandLine.h"

#include <QCommandLineParser>

#ifndef VELMORA_VERSION
#define VELMORA_VERSION "0"
#endif

namespace {

const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");
const QString kPlatform = QStringLiteral("platform");
const QString kDisplay = QStringLiteral("display");

// The standard options that the application object, the platform plugins
// and the widget styles take from the command line themselves. They are
// recognised here only so that they are not rejected as unknown; the
// application object removes them from the arguments as it starts.
struct ToolkitOption {
    const char *name;
    bool takesValue;
};
constexpr ToolkitOption kToolkitOptions[] = {
    // every platform
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"reverse", false},
    {"session", true},
    {"testability", false},
    {"qmljsdebugger", true},
    // widgets
    {"style", true},
    {"stylesheet", true},
    {"widgetcount", false},
    // X11
    {"display", true},
    {"name", true},
    {"nograb", false},
    {"dograb", false},
    {"visual", true},
    {"geometry", true},
    {"icon", true},
    {"title", true},
};

} // namespace

CommandLine::CommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // The toolkit's options are single words after one dash (-platform), so
    // "-abc" is one option named "abc", never three one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), kHelp}));
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("v"), kVersion}));
    for (const ToolkitOption &option : kToolkitOptions) {
        const QString name = QLatin1String(option.name);
        parser.addOption(option.takesValue ? QCommandLineOption(name, QString(), name) : QCommandLineOption(name));
    }

    if (!parser.parse(arguments)) {
        action_ = Action::Reject;
        error_ = parser.errorText();
        return;
    }
    if (parser.isSet(kHelp)) {
        action_ = Action::ShowHelp;
        return;
    }
    if (parser.isSet(kVersion)) {
        action_ = Action::ShowVersion;
        return;
    }
    if (!parser.positionalArguments().isEmpty()) {
        action_ = Action::Reject;
        error_ = QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst());
        return;
    }
    // The toolkit takes the last value when an option is repeated.
    if (parser.isSet(kPlatform))
        platform_ = parser.values(kPlatform).constLast();
    if (parser.isSet(kDisplay))
        display_ = parser.values(kDisplay).constLast();
}

QStringList CommandLine::fromArgv(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

QString CommandLine::usage()
{
    return QStringLiteral(
        "Usage: velmora [OPTION]...\n"
        "Show exact full-screen test patterns for judging a display by eye.\n"
        "The launcher covers the whole screen; everything else is done with the mouse.\n"
        "\n"
        "Options:\n"
        "  -h, --help        print this help and exit\n"
        "  -v, --version     print the version and exit\n"
        "  -platform NAME    use the toolkit's platform plugin NAME (xcb, wayland, ...)\n"
        "  -display DISPLAY  on X11, open DISPLAY instead of $DISPLAY\n"
        "\n"
        "The toolkit's other standard options are accepted as well; see velmora(1).\n");
}

QString CommandLine::version()
{
    return QStringLiteral("velmora " VELMORA_VERSION "\n"
                          "Licence: GPL-3.0-or-later <https://www.gnu.org/licenses/gpl-3.0.html>.\n"
                          "It comes with no warranty, to the extent the law allows.\n");
}
