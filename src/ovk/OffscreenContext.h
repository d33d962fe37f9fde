#pragma once

namespace ovk {

/// Gives Coin an OpenGL context of its own for off-screen rendering: an EGL pbuffer on Mesa's
/// surfaceless platform, which needs no display. Must run before Coin is initialised (Coin
/// remembers its limits on first use). Answers whether EGL could be set up; without it Coin keeps
/// its own (GLX) off-screen rendering.
bool installOffscreenContext();

/// Whether the off-screen context was installed.
bool offscreenContextInstalled();

/// Keeps Coin's complaint that no GLX context is current, which rendering through the off-screen
/// context makes, out of the error stream; every other Coin message is written there.
void quietenCoinWithoutGlx();

/// Initialises Coin with the off-screen context, once. Every program and test that renders scene
/// images calls it before any scene node is made.
void initialiseCoin();

} // namespace ovk
