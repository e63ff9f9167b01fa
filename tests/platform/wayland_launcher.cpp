// Stands in for a desktop's launcher on a Wayland session: shows a window of its own, which the
// compositor gives the focus, and asks the compositor for an xdg-activation token on behalf of
// that window, as a panel or a menu does when the user starts an application from it. Prints the
// token on a line of its own, then keeps the window until its input closes, since a compositor
// honours a token only while the window it was granted to is still in front.
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <cstdio>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace {

struct Globals {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* shell = nullptr;
    xdg_activation_v1* activation = nullptr;
};

struct Window {
    bool configured = false;
    std::string token;
    bool tokenDone = false;
};

void announced(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        globals->compositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        globals->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
        globals->shell =
            static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
    else if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        globals->activation = static_cast<xdg_activation_v1*>(
            wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

void removed(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener{announced, removed};

void pinged(void*, xdg_wm_base* shell, uint32_t serial)
{
    xdg_wm_base_pong(shell, serial);
}

const xdg_wm_base_listener shellListener{pinged};

void surfaceConfigured(void* data, xdg_surface* surface, uint32_t serial)
{
    xdg_surface_ack_configure(surface, serial);
    static_cast<Window*>(data)->configured = true;
}

const xdg_surface_listener surfaceListener{surfaceConfigured};

void tokenGranted(void* data, xdg_activation_token_v1*, const char* token)
{
    auto* window = static_cast<Window*>(data);
    window->token = token;
    window->tokenDone = true;
}

const xdg_activation_token_v1_listener tokenListener{tokenGranted};

// A plain grey buffer of that size in shared memory.
wl_buffer* greyBuffer(wl_shm* shm, int width, int height)
{
    const int stride = width * 4;
    const int size = stride * height;
    const int fd = memfd_create("qv-launcher", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) != 0)
        return nullptr;
    void* pixels = mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    std::memset(pixels, 0x80, size_t(size));
    munmap(pixels, size_t(size));
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

} // namespace

int main()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return 1;
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.compositor || !globals.shm || !globals.shell || !globals.activation)
        return 2;
    xdg_wm_base_add_listener(globals.shell, &shellListener, nullptr);

    Window window;
    wl_surface* surface = wl_compositor_create_surface(globals.compositor);
    xdg_surface* shellSurface = xdg_wm_base_get_xdg_surface(globals.shell, surface);
    xdg_surface_add_listener(shellSurface, &surfaceListener, &window);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(shellSurface);
    xdg_toplevel_set_title(toplevel, "Launcher");
    wl_surface_commit(surface);
    while (!window.configured && wl_display_dispatch(display) >= 0) {
    }
    wl_buffer* buffer = greyBuffer(globals.shm, 320, 200);
    if (!buffer)
        return 3;
    wl_surface_attach(surface, buffer, 0, 0);
    wl_surface_commit(surface);
    wl_display_roundtrip(display);
    // The compositor focuses the new window in its own time.
    usleep(1000 * 1000);
    wl_display_roundtrip(display);

    xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(globals.activation);
    xdg_activation_token_v1_add_listener(request, &tokenListener, &window);
    xdg_activation_token_v1_set_surface(request, surface);
    xdg_activation_token_v1_commit(request);
    while (!window.tokenDone && wl_display_dispatch(display) >= 0) {
    }
    std::printf("%s\n", window.token.c_str());
    std::fflush(stdout);

    // Until the caller closes our input, the window stays and answers the compositor's pings.
    pollfd watched[2] = {{wl_display_get_fd(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    for (;;) {
        wl_display_flush(display);
        if (poll(watched, 2, -1) < 0)
            break;
        if ((watched[0].revents & POLLIN) && wl_display_dispatch(display) < 0)
            break;
        char ignored[64];
        if (watched[1].revents && read(STDIN_FILENO, ignored, sizeof ignored) <= 0)
            break;
    }
    wl_display_disconnect(display);
    return 0;
}
