#pragma once
// How the program ends when its connection to the display server breaks:
// with the toolkit's one line on standard error and the given status, on
// every toolkit version.
//
// The toolkit's Wayland plugin ends the process itself when the compositor
// goes away or closes the connection over a protocol error: it writes one
// warning and calls _exit, with status 1 up to Qt 6.4 and 255 (-1) from
// Qt 6.5 on. Nothing after that warning runs, so the warning is the one
// place to step in: a message handler lets it through, then ends the
// process with the program's own status. The X11 plugin writes its own
// warning and exits with 1 on every version; that path is left alone.
class ConnectionLoss {
public:
    // Installs the message handler; the messages of every other kind go on
    // to the handler that was installed before.
    static void exitWith(int status);
};
