// frame-timer: times the frames a program presents while the pointer drags
// across its 3-D view, as a user's drag does. The drags go through the X
// server (XTest), so the program reads them from its window system
// connection; a frame counts when the program's picture reaches the server
// (a Damage event on the watched window). Each step moves the pointer once
// and waits for that frame before the next, so every move is drawn and no
// motion is merged away.
//
//   frame-timer --window ID --at X,Y [--drags 6] [--steps 30] [--step 6]
//               [--warm-up 1] [--timeout 20] [--shot FILE.png] [--trace]
//
// ID: the X window the program presents its view in (decimal or 0x hex);
// X,Y: the screen point of the view's centre, where each drag starts. A drag
// presses the left button, moves `steps` times by `step` pixels (right on
// even drags, left on odd ones, so the model swings back and forth) and
// releases. The first `warm-up` drags are not timed. Prints one JSON line:
// frames, seconds, fps (frames / seconds), the median and 90th percentile
// of the frame times in milliseconds. --trace also prints each damage
// rectangle with its time to standard error; --shot saves the window's
// picture after the last drag (PNG).
#include <QImage>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    Window window = 0;
    int x = -1, y = -1;
    int drags = 6;
    int steps = 30;
    int step = 6;
    int warmUp = 1;
    double timeout = 20.0;
    std::string shot;
    bool trace = false;
};

constexpr const char* usage =
    "usage: frame-timer --window ID --at X,Y [--drags N] [--steps N] [--step PIXELS]\n"
    "                   [--warm-up N] [--timeout SECONDS] [--shot FILE.png] [--trace]\n";

Options parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--trace") {
            o.trace = true;
            continue;
        }
        if (i + 1 >= argc) throw std::invalid_argument("missing value after " + std::string(flag));
        const char* value = argv[++i];
        if (flag == "--window") o.window = std::strtoul(value, nullptr, 0);
        else if (flag == "--at") {
            if (std::sscanf(value, "%d,%d", &o.x, &o.y) != 2) throw std::invalid_argument("--at takes X,Y");
        }
        else if (flag == "--drags") o.drags = std::atoi(value);
        else if (flag == "--steps") o.steps = std::atoi(value);
        else if (flag == "--step") o.step = std::atoi(value);
        else if (flag == "--warm-up") o.warmUp = std::atoi(value);
        else if (flag == "--timeout") o.timeout = std::atof(value);
        else if (flag == "--shot") o.shot = value;
        else throw std::invalid_argument("unknown argument " + std::string(flag));
    }
    if (!o.window || o.x < 0 || o.y < 0) throw std::invalid_argument("--window and --at are required");
    if (o.drags <= o.warmUp || o.steps < 1) throw std::invalid_argument("need more drags than warm-up drags, and steps");
    return o;
}

class FrameWatch {
public:
    FrameWatch(Display* display, Window window, bool trace) : display_(display), trace_(trace)
    {
        int error = 0;
        if (!XDamageQueryExtension(display_, &eventBase_, &error)) throw std::runtime_error("the X server has no Damage");
        int major = 0, minor = 0, opcode = 0;
        if (!XTestQueryExtension(display_, &opcode, &error, &major, &minor))
            throw std::runtime_error("the X server has no XTest");
        damage_ = XDamageCreate(display_, window, trace_ ? XDamageReportRawRectangles : XDamageReportNonEmpty);
        start_ = Clock::now();
    }

    // Forgets the damage so far; the next frame raises a new event.
    void clear()
    {
        drain();
        XDamageSubtract(display_, damage_, None, None);
        XSync(display_, False);
        drain();
    }

    // Waits for the next frame; false after `seconds` without one.
    bool waitForFrame(double seconds)
    {
        const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        while (true) {
            if (drain()) return true;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0) return false;
            poll(&fd, 1, static_cast<int>(left));
        }
    }

private:
    // Reads the queued events; true when one was a frame.
    bool drain()
    {
        bool frame = false;
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type != eventBase_ + XDamageNotify) continue;
            frame = true;
            if (trace_) {
                const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(event);
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
                std::fprintf(stderr, "%10.2f ms damage %dx%d+%d+%d\n", ms, d.area.width, d.area.height, d.area.x,
                             d.area.y);
            }
        }
        return frame;
    }

    Display* display_;
    bool trace_;
    int eventBase_ = 0;
    Damage damage_ = 0;
    Clock::time_point start_;
};

void move(Display* display, int x, int y)
{
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XFlush(display);
}

void button(Display* display, bool down)
{
    XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
    XFlush(display);
}

// The part of the window on the screen, read from the root window (a
// window's own contents cannot be read where it lies off the screen).
bool saveShot(Display* display, Window window, const std::string& path)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return false;
    const Window root = DefaultRootWindow(display);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
    const int right = std::min(x + attributes.width, DisplayWidth(display, DefaultScreen(display)));
    const int bottom = std::min(y + attributes.height, DisplayHeight(display, DefaultScreen(display)));
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (right <= x || bottom <= y) return false;
    XImage* image = XGetImage(display, root, x, y, right - x, bottom - y, AllPlanes, ZPixmap);
    if (!image) return false;
    QImage picture(right - x, bottom - y, QImage::Format_RGB32);
    for (int row = 0; row < picture.height(); ++row)
        for (int column = 0; column < picture.width(); ++column)
            picture.setPixel(column, row, static_cast<QRgb>(XGetPixel(image, column, row)) | 0xff000000u);
    XDestroyImage(image);
    return picture.save(QString::fromStdString(path));
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
}

int run(const Options& o)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) throw std::runtime_error("cannot open the X display");
    FrameWatch watch(display, o.window, o.trace);
    std::vector<double> frameMs;
    double seconds = 0.0;
    for (int d = 0; d < o.drags; ++d) {
        const bool timed = d >= o.warmUp;
        const int direction = d % 2 == 0 ? 1 : -1;
        move(display, o.x - direction * o.steps * o.step / 2, o.y);
        watch.waitForFrame(0.3);
        watch.clear();
        button(display, true);
        // A press may redraw; let that frame pass before the first step.
        watch.waitForFrame(0.3);
        for (int s = 1; s <= o.steps; ++s) {
            watch.clear();
            const Clock::time_point before = Clock::now();
            move(display, o.x - direction * o.steps * o.step / 2 + direction * s * o.step, o.y);
            if (!watch.waitForFrame(o.timeout)) {
                button(display, false);
                throw std::runtime_error("no frame within the timeout after a move");
            }
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
            if (timed) {
                frameMs.push_back(ms);
                seconds += ms / 1000.0;
            }
        }
        button(display, false);
        watch.waitForFrame(0.3);
    }
    std::printf("{\"frames\": %zu, \"seconds\": %.3f, \"fps\": %.2f, \"medianMs\": %.2f, \"p90Ms\": %.2f}\n",
                frameMs.size(), seconds, static_cast<double>(frameMs.size()) / seconds, percentile(frameMs, 0.5),
                percentile(frameMs, 0.9));
    std::fflush(stdout);
    if (!o.shot.empty() && !saveShot(display, o.window, o.shot)) std::fprintf(stderr, "frame-timer: no picture saved\n");
    XCloseDisplay(display);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return run(parse(argc, argv));
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "frame-timer: %s\n%s", e.what(), usage);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "frame-timer: %s\n", e.what());
        return 1;
    }
}
