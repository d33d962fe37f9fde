/*
 * Lets Coin render into EGL pbuffers without a display, by registering four callbacks that create,
 * bind, unbind and destroy an off-screen context. installOffscreenContext sets up the shared
 * display and configuration, and the callbacks rely on both. For each picture a handle carries the
 * context and surface, together with whatever was current before, so that makeCurrent and
 * reinstatePrevious work as a pair. initialiseCoin runs the steps in the order they need:
 * callbacks first, then Coin, then the message filter.
 */
#include "ovk/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/glx.h>
#include <Inventor/C/glue/gl.h>
#include <Inventor/SoDB.h>
#include <Inventor/errors/SoDebugError.h>

#include <cstdio>
#include <cstring>
#include <new>

// The X headers define plain words as macros; other sources of this library, compiled in one
// batch with this one, use them as names (the toolkit's enumerators among them).
#undef None
#undef Bool
#undef Status
#undef Always
#undef Success
#undef KeyPress
#undef KeyRelease
#undef FocusIn
#undef FocusOut
#undef FontChange
#undef Expose
#undef CursorShape
#undef Unsorted
#undef GrayScale
#undef True
#undef False

namespace ovk {

namespace {

/// The handle Coin keeps. Coin 4.0.0 reads the first bytes of an external handle as its own GLX
/// record, so they are kept zero.
struct OffscreenHandle {
    // Must stay the first member, since it is the start of the handle that Coin reads. It has no
    // initialiser; createOffscreen zeroes it.
    unsigned char reserved[128];
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    // What was current before, filled in by makeCurrent and read by reinstatePrevious. A null
    // glxContext means there is no GLX context to bring back.
    EGLContext previousContext = EGL_NO_CONTEXT;
    EGLSurface previousDraw = EGL_NO_SURFACE;
    EGLSurface previousRead = EGL_NO_SURFACE;
    Display* glxDisplay = nullptr;
    GLXDrawable glxDrawable = 0;
    GLXContext glxContext = nullptr;
};

// EGL_NO_DISPLAY stands for "not set up": createOffscreen refuses to work then, and config has no
// meaning.
EGLDisplay display = EGL_NO_DISPLAY;
EGLConfig config = nullptr;
bool installed = false;

cc_glglue_offscreen_data createOffscreen(unsigned int width, unsigned int height) {
    if (display == EGL_NO_DISPLAY)
        return nullptr;
    // Running out of memory is reported to Coin as a null handle, like the other failures here,
    // instead of as an exception.
    auto* handle = new (std::nothrow) OffscreenHandle;
    if (!handle)
        return nullptr;
    std::memset(handle->reserved, 0, sizeof handle->reserved);
    // A zero side is raised to 1, so a request for 0 by 480 gives a surface of 1 by 480.
    const EGLint surfaceAttributes[] = {EGL_WIDTH, static_cast<EGLint>(width ? width : 1), EGL_HEIGHT,
                                        static_cast<EGLint>(height ? height : 1), EGL_NONE};
    handle->surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    // eglCreateContext makes a context for the API bound in the calling thread, and EGL starts
    // with OpenGL ES, so this must come before it.
    eglBindAPI(EGL_OPENGL_API);
    // Coin draws with fixed-function calls, which a core profile no longer has.
    const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    handle->context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    // Either of the two may have failed alone, so the one that was made is destroyed before the
    // handle goes.
    if (handle->context == EGL_NO_CONTEXT || handle->surface == EGL_NO_SURFACE) {
        if (handle->surface != EGL_NO_SURFACE)
            eglDestroySurface(display, handle->surface);
        if (handle->context != EGL_NO_CONTEXT)
            eglDestroyContext(display, handle->context);
        delete handle;
        return nullptr;
    }
    return handle;
}

SbBool makeCurrent(cc_glglue_offscreen_data data) {
    auto* handle = static_cast<OffscreenHandle*>(data);
    if (!handle)
        return FALSE;
    // A current GLX context (the viewer's) must be released first, or the EGL call is refused.
    handle->glxContext = glXGetCurrentContext();
    if (handle->glxContext) {
        // Display and drawable are read before the release, because afterwards GLX has nothing
        // current to report.
        handle->glxDisplay = glXGetCurrentDisplay();
        handle->glxDrawable = glXGetCurrentDrawable();
        glXMakeCurrent(handle->glxDisplay, 0L, nullptr); // no drawable
    }
    handle->previousContext = eglGetCurrentContext();
    handle->previousDraw = eglGetCurrentSurface(EGL_DRAW);
    handle->previousRead = eglGetCurrentSurface(EGL_READ);
    // The binding is per thread, and this call may come from another thread than the one that
    // created the context.
    eglBindAPI(EGL_OPENGL_API);
    return eglMakeCurrent(display, handle->surface, handle->surface, handle->context) ? TRUE : FALSE;
}

void reinstatePrevious(cc_glglue_offscreen_data data) {
    auto* handle = static_cast<OffscreenHandle*>(data);
    if (!handle)
        return;
    // The reverse of makeCurrent: EGL gives way first, then the GLX context comes back. Without an
    // earlier EGL context the thread is left with none.
    if (handle->previousContext != EGL_NO_CONTEXT)
        eglMakeCurrent(display, handle->previousDraw, handle->previousRead, handle->previousContext);
    else
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (handle->glxContext) {
        glXMakeCurrent(handle->glxDisplay, handle->glxDrawable, handle->glxContext);
        // Forgotten once restored, so that a repeated call does not bind an outdated context.
        handle->glxContext = nullptr;
    }
}

void destruct(cc_glglue_offscreen_data data) {
    auto* handle = static_cast<OffscreenHandle*>(data);
    if (!handle)
        return;
    // EGL puts off destroying a context that is still current, so it is released first.
    if (eglGetCurrentContext() == handle->context)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, handle->context);
    eglDestroySurface(display, handle->surface);
    delete handle;
}

// The entries are positional and must follow the order of Coin's struct. Coin is given the
// address, so the table lives as long as the program.
cc_glglue_offscreen_cb_functions callbacks = {createOffscreen, makeCurrent, reinstatePrevious, destruct};

/// Coin's messages go to the error stream as Coin writes them, except its complaint that no GLX
/// context is current while it renders through the off-screen context, which is what that
/// context is for: a run without a display would print it with every picture.
void coinMessage(const SoError* error, void*) {
    const SbString text = error->getDebugString();
    // Both conditions are needed: when Coin renders through GLX itself, the same message is
    // printed.
    if (offscreenContextInstalled() && std::strstr(text.getString(), "glxglue_isdirect"))
        return;
    std::fprintf(stderr, "%s\n", text.getString());
}
} // namespace

bool installOffscreenContext() {
    // Only success is remembered; after a failure the next call tries again.
    if (installed)
        return true;
    // The function belongs to an EGL extension, so it is looked up at run time and may be absent.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        return false;
    display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        // Reset on each failure, so that createOffscreen does not take a half-prepared display for
        // a working one.
        display = EGL_NO_DISPLAY;
        return false;
    }
    const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_DEPTH_SIZE,
                                 24,
                                 EGL_STENCIL_SIZE,
                                 8,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_BIT,
                                 EGL_NONE};
    EGLint count = 0;
    // eglChooseConfig can succeed and still find no match, so the count is tested too.
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1) {
        eglTerminate(display);
        display = EGL_NO_DISPLAY;
        return false;
    }
    // Registered last, when display and configuration are both ready; on every earlier return Coin
    // has not been given these callbacks.
    cc_glglue_context_set_offscreen_cb_functions(&callbacks);
    installed = true;
    return true;
}

bool offscreenContextInstalled() { return installed; }

void initialiseCoin() {
    if (SoDB::isInitialized())
        return;
    // The answer is not needed: after a failure Coin starts up all the same, with its own
    // rendering.
    installOffscreenContext();
    SoDB::init();
    quietenCoinWithoutGlx();
}

void quietenCoinWithoutGlx() { SoDebugError::setHandlerCallback(coinMessage, nullptr); }

} // namespace ovk
