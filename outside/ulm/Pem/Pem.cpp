/*
 * Serves scripted capture devices, a process-wide key and value store, and a camera that draws its
 * own frames. The enumerators copy from one shared script, which the control surface replaces in
 * part or resets as a whole. A capture checks that this script has a camera, then a timer drives
 * it: each tick draws a frame and passes it to the output and then to the encoder. The timer needs
 * a running event loop in the capture's thread.
 */
#include "outside/ulm/Pem/Pem.h"

#include <mutex>
#include <QPainter>
#include <QTimer>

#include <map>

namespace Pem {
namespace {

struct Script {
    Array cameras;
    Array inputs;
    Array outputs;
};

Script defaultScript()
{
    Script script;
    CaptureDeviceInfo camera;
    camera.name = "Integrated Camera";
    camera.id = "\\\\?\\usb#vid_0c45&pid_6713#camera";
    camera.caps = {{640, 480, 30.0, FourCC("I420")}, {1280, 720, 29.97, FourCC("NV12")}};
    script.cameras = {camera};
    CaptureDeviceInfo microphone;
    microphone.name = "Microphone (Scripted Audio)";
    microphone.id = "{0.0.1.00000000}.{mic}";
    microphone.formats = {{48000, 2, 16}, {16000, 1, 16}};
    script.inputs = {microphone};
    CaptureDeviceInfo speakers;
    speakers.name = "Speakers (Scripted Audio)";
    speakers.id = "{0.0.0.00000000}.{spk}";
    script.outputs = {speakers};
    return script;
}

Script& script()
{
    // Built on first use and then shared, so a change made through Devices shows in later
    // enumerations and starts until reset.
    static Script current = defaultScript();
    return current;
}

std::map<std::string, std::string>& config()
{
    static std::map<std::string, std::string> values;
    return values;
}

std::mutex& configLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

// Longer texts are cut to four characters and null gives an empty code; constructing a std::string
// from null would be undefined.
FourCC::FourCC(const char* text)
    : m_Text(text ? std::string(text).substr(0, 4) : std::string())
{
}

bool MFCameraEnumerator::enumerateVideoIn(Array& devices)
{
    // The caller's list is replaced, not extended. The result is true even when the script holds
    // no camera, so callers must look at the list.
    devices = script().cameras;
    return true;
}

bool WASAPIDeviceEnumerator::enumerateWaveIn(Array& devices)
{
    devices = script().inputs;
    return true;
}

bool WASAPIDeviceEnumerator::enumerateWaveOut(Array& devices)
{
    devices = script().outputs;
    return true;
}

void Devices::setCameras(const Array& cameras) { script().cameras = cameras; }
void Devices::setWaveIn(const Array& inputs) { script().inputs = inputs; }
void Devices::setWaveOut(const Array& outputs) { script().outputs = outputs; }
void Devices::reset() { script() = defaultScript(); }

void Config::globalSet(const char* key, const char* value)
{
    if (!key)
        return;
    const std::lock_guard<std::mutex> locker(configLock());
    // A null value is stored as an empty text, which globalGet can't tell from an unset key.
    config()[key] = value ? value : "";
}

std::string Config::globalGet(const char* key)
{
    const std::lock_guard<std::mutex> locker(configLock());
    // A null key takes the end iterator and so reads as unset. The value is copied out while the
    // lock is held, so it stays valid after a later set or clear.
    const auto it = key ? config().find(key) : config().end();
    return it == config().end() ? std::string() : it->second;
}

void Config::globalClear()
{
    const std::lock_guard<std::mutex> locker(configLock());
    config().clear();
}

MediaHandler::~MediaHandler() = default;
FrameSink::~FrameSink() = default;

VideoIn2::VideoIn2()
    : m_Timer(new QTimer(this))
{
    QObject::connect(m_Timer, &QTimer::timeout, this, [this] { capture(); });
}

VideoIn2::~VideoIn2() = default;

bool VideoIn2::start(const std::vector<CaptureFormat>& formats)
{
    // Refusals come before anything is changed, so a failed start leaves a running capture as it
    // was.
    if (script().cameras.empty() || formats.empty())
        return false;
    const CaptureFormat& format = formats.front();
    // The size limits bound the image made for each frame, and the rate must be positive because
    // it is a divisor below.
    if (format.width <= 0 || format.height <= 0 || format.width > 4096 || format.height > 4096 || format.fps <= 0)
        return false;
    m_Size = QSize(format.width, format.height);
    // The interval is cut to whole milliseconds: 29.97 fps gives 33. Rates above 1000 would give
    // 0, so 1 is the least.
    m_Timer->start(qMax(1, static_cast<int>(1000.0 / format.fps)));
    return true;
}

void VideoIn2::stop()
{
    m_Timer->stop();
    // Both receivers are dropped, so a restart needs setOutput and connectTo again. The output is
    // a raw pointer and must stay alive until here or until it is replaced.
    m_Encoder.reset();
    m_Output = nullptr;
}

bool VideoIn2::isRunning() const
{
    return m_Timer->isActive();
}

void VideoIn2::capture()
{
    QImage frame(m_Size, QImage::Format_RGB32);
    frame.fill(QColor(40, 40, 60));
    QPainter painter(&frame);
    // The bar moves 8 pixels a frame and wraps at the width: at 640 it is back at the left edge on
    // frame 80.
    const int x = (m_Frames * 8) % qMax(1, m_Size.width());
    painter.fillRect(QRect(x, 0, qMax(1, m_Size.width() / 10), m_Size.height()), QColor(200, 160, 40));
    painter.setPen(Qt::white);
    painter.drawText(QRect(QPoint(0, 0), m_Size), Qt::AlignCenter, QString::number(m_Frames));
    // Painting has to end before the image is handed on, as the painter still works on it until
    // then.
    painter.end();
    ++m_Frames;
    if (m_Output)
        m_Output->deliver(frame);
    // The encoder is held weakly: one that is gone is skipped, and a live one is kept alive for
    // the call.
    if (auto encoder = m_Encoder.lock())
        encoder->process(frame);
}

SmartPointer<VideoIn2> createMFVideoIn2()
{
    return std::make_shared<VideoIn2>();
}

} // namespace Pem
