#pragma once
// The font configuration current in the process (fontconfig's), which the
// toolkit asks how to draw every face: which faces there are, and with what
// smoothing, hinting and sub-pixel order.
//
// Two configurations take turns:
// - the program's own: empty, with no rules and no faces, made in no time.
//   It is current from the start. The layout's text is drawn from the
//   bundled face files, and a face loaded while it is current is drawn just
//   as the program sets it, whatever rules the system or the user has.
// - the system's: the desktop's faces and the user's settings, read from
//   some 60 files. The toolkit's own text (hints, message boxes, their
//   buttons) is drawn through it, as every other program on the desktop
//   draws its text. It is read and made current when the toolkit is about
//   to draw text of its own for the first time: the toolkit keeps the faces
//   it finds then. Where a bundled face file is missing it is read at
//   start-up instead, on a thread of its own, for the stand-in face.
//
// The configuration belongs to the thread that made the own one current, the
// one that runs the event loop: only it may make the system's current or
// switch to the own one for a while. The system's is never made current
// while another thread draws ahead.
namespace FontConfiguration {

enum class State {
    Unset,  // neither made current yet
    Own,    // the program's own
    System, // the system's
};

// Makes the program's own configuration current; the calling thread owns
// the configuration from then on.
void useOwn();
// Starts reading the system's configuration on a thread of its own, without
// making it current. Does nothing if it was started before.
void readSystemInBackground();
// Makes the system's configuration current, waiting for its reading or
// reading it now. Does nothing if it is current already.
void useSystem();
State state();

// While it lives the program's own configuration is current, so that a face
// loaded meanwhile takes no rule of the system's or the user's; then the
// configuration current before is again. Where the own one is current
// already it does nothing, on any thread.
class OwnScope {
public:
    OwnScope();
    ~OwnScope();
    OwnScope(const OwnScope &) = delete;
    OwnScope &operator=(const OwnScope &) = delete;

private:
    bool switched_;
};

} // namespace FontConfiguration
