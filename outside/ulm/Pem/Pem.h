#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class QTimer;

// The core's media platform (capture devices, their formats, the platform's configuration). The
// stand-in lists scripted devices and captures a generated picture.
namespace Pem {

template <typename T>
using SmartPointer = std::shared_ptr<T>;

// A four-letter pixel format code.
class FourCC {
public:
    FourCC() = default;
    explicit FourCC(const char* text);
    std::string as_string() const { return m_Text; }

private:
    std::string m_Text;
};

// One capture mode of a camera.
struct VideoCaps {
    int width = 0;
    int height = 0;
    double fps = 0.0;
    FourCC fourcc;
};

// One format of an audio device (rate, channels, sample size).
struct AudioFormat {
    int first = 0;
    int second = 0;
    int third = 0;
};

// A device as the platform enumerates it: name and id as UTF-8 texts, with the camera's modes or
// the audio device's formats.
struct CaptureDeviceInfo {
    std::string name;
    std::string id;
    std::vector<VideoCaps> caps;
    std::vector<AudioFormat> formats;
};

using Array = std::vector<CaptureDeviceInfo>;

class MFCameraEnumerator {
public:
    static bool enumerateVideoIn(Array& devices);
};

class WASAPIDeviceEnumerator {
public:
    static bool enumerateWaveIn(Array& devices);
    static bool enumerateWaveOut(Array& devices);
};

// Control surface of the scripted devices (a camera, a microphone and speakers until a test
// sets others).
class Devices {
public:
    static void setCameras(const Array& cameras);
    static void setWaveIn(const Array& inputs);
    static void setWaveOut(const Array& outputs);
    static void reset();
};

// The platform's configuration, process-wide.
class Config {
public:
    static void globalSet(const char* key, const char* value);
    // Control surface: the value of a key ("" when unset).
    static std::string globalGet(const char* key);
    static void globalClear();
};

// Takes video frames (a renderer's input, a decoder's output).
class MediaHandler {
public:
    virtual ~MediaHandler();
    virtual void deliver(const QImage& frame) = 0;
};

class FrameSink;

// A capture format asked of the camera.
struct CaptureFormat {
    int width = 0;
    int height = 0;
    double fps = 0.0;
    FourCC fourcc;
};

// A camera capture: a generated picture (a moving bar and the frame number) at the first
// format's size and rate, to its output and to a connected encoder.
class VideoIn2 : public QObject {
public:
    VideoIn2();
    ~VideoIn2() override;
    void setOutput(MediaHandler* output) { m_Output = output; }
    // False without a camera or without a format.
    bool start(const std::vector<CaptureFormat>& formats);
    void connectTo(const std::shared_ptr<FrameSink>& encoder) { m_Encoder = encoder; }
    void stop();
    bool isRunning() const;
    int framesCaptured() const { return m_Frames; }

private:
    void capture();

    MediaHandler* m_Output = nullptr;
    std::weak_ptr<FrameSink> m_Encoder;
    QTimer* m_Timer = nullptr;
    QSize m_Size;
    int m_Frames = 0;
};

SmartPointer<VideoIn2> createMFVideoIn2();

// Something a capture passes its frames to.
class FrameSink {
public:
    virtual ~FrameSink();
    virtual void process(const QImage& frame) = 0;
};

} // namespace Pem
