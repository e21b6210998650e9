// Reads the display's events into SDL's queue, hands them out, and sleeps until more come.
// SDL's own wait reads the display's connection again and again each time it is called (each
// look at the X server's socket is several reads, and its poll and its wait each look before
// and after sleeping): about 27 reads for each mouse motion while a picture was dragged. The
// window's loop instead reads once per wake: Pump reads all the display has sent, Next hands
// out what SDL holds without reading again, and Sleep waits on the X connection's socket
// itself. Sleeping on the socket is only safe right after a pump: any other call into SDL's
// video (a present waits for the X server's answer) may read events into Xlib's own queue,
// where the socket no longer shows them, and the loop would sleep through a release already
// read. So the window pumps first thing in every wait, and between Pump and Sleep it only
// handles events; Sleep also returns at once while Xlib or SDL hold an event. Pause sleeps
// without looking at the display, for the rest of a frame's period when nothing could be drawn
// before its end anyway. On video drivers other than X11 Sleep is SDL's own wait. Made by the
// window once its SDL window exists; main thread only.
#pragma once

union SDL_Event;
struct SDL_Window;
// Xlib's Display.
struct _XDisplay;

namespace sdl {

class SdlEventPump {
public:
    explicit SdlEventPump(SDL_Window& window);

    // Reads what the display has sent into SDL's queue.
    void Pump();
    // Takes the next event SDL holds, without reading the display; false when none is left.
    bool Next(SDL_Event& event);
    // Waits until the display sends something or `seconds` pass (infinity: no time limit);
    // returns whether something may have come (then Pump reads it). A signal (the system
    // asking the game to end) ends the wait too.
    bool Sleep(double seconds);
    // Sleeps for `seconds` without looking at the display; a signal ends it early.
    void Pause(double seconds);

private:
    // Whether Xlib holds events it already read from the socket.
    bool DisplayHoldsEvents() const;

    // The X connection SDL's window belongs to, or none; SDL owns it.
    _XDisplay* m_display = nullptr;
    int m_socket = -1;
};

}  // namespace sdl
