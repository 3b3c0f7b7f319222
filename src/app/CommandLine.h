#pragma once
// The command line, read before the application object exists, so that
// --help, --version and a mistyped option need no display. The toolkit's
// standard options (-platform, -display, -style, ...) are recognised and left
// in place for the application object, which consumes them itself.
#include <QString>
#include <QStringList>

class CommandLine {
public:
    enum class Action {
        Run,         // no option of ours: start the utility
        ShowHelp,    // --help
        ShowVersion, // --version
        Reject,      // an unknown option, a missing value or a stray argument
    };

    // `arguments` as main() received them, the program's name first.
    explicit CommandLine(const QStringList &arguments);
    static QStringList fromArgv(int argc, char **argv);

    Action action() const { return action_; }
    // Why the command line was rejected, as one line without the program's name.
    QString error() const { return error_; }
    // The values of -platform and -display, empty when not given.
    QString platform() const { return platform_; }
    QString display() const { return display_; }

    // The text --help prints, and the one --version prints.
    static QString usage();
    static QString version();

private:
    Action action_ = Action::Run;
    QString error_;
    QString platform_;
    QString display_;
};
