#pragma once

// SDL started for the desktop (video, audio and events; touches come as fingers, not as a mouse),
// and quit at the end. A start that failed or found no display says why on stderr.
class SdlSession {
public:
    // Starts SDL; see ok().
    SdlSession();
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    // Whether SDL is up, with a display a window can be seen on.
    bool ok() const { return ok_; }

private:
    bool started_ = false, ok_ = false;
};
