// Writes the program's sounds as 16-bit mono PCM WAV files into the folder given as the only
// argument: the ring-back, the call-waiting tone, the incoming-message chime and the three ring
// signals. Every sound is synthesised here from tones, so the build needs no recorded audio.
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 8000;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

// A tone of one or two frequencies (Hz) with short fades, so that it starts and ends softly.
void tone(Samples& out, double seconds, double f1, double f2 = 0.0, double level = 0.5)
{
    const int n = static_cast<int>(seconds * kRate);
    const int fade = kRate / 200; // 5 ms
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = std::sin(2 * kPi * f1 * t);
        if (f2 > 0)
            v = (v + std::sin(2 * kPi * f2 * t)) / 2;
        double envelope = 1.0;
        if (i < fade)
            envelope = static_cast<double>(i) / fade;
        else if (n - i < fade)
            envelope = static_cast<double>(n - i) / fade;
        out.push_back(v * envelope * level);
    }
}

void silence(Samples& out, double seconds)
{
    out.insert(out.end(), static_cast<size_t>(seconds * kRate), 0.0);
}

// Alternates between two frequencies every step seconds (the trill of a phone ringer).
void warble(Samples& out, double seconds, double f1, double f2, double step)
{
    const int steps = static_cast<int>(seconds / step);
    for (int i = 0; i < steps; ++i)
        tone(out, step, i % 2 ? f2 : f1, 0.0, 0.45);
}

// A rising sweep from f1 to f2 with a bell-like decay.
void sweep(Samples& out, double seconds, double f1, double f2)
{
    const int n = static_cast<int>(seconds * kRate);
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / n;
        phase += 2 * kPi * (f1 + (f2 - f1) * x) / kRate;
        const double envelope = std::min(1.0, i / (kRate / 200.0)) * std::exp(-2.5 * x);
        out.push_back(std::sin(phase) * envelope * 0.5);
    }
}

void put16(std::FILE* f, uint16_t v)
{
    const unsigned char b[2] = {static_cast<unsigned char>(v & 0xff), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}
void put32(std::FILE* f, uint32_t v)
{
    put16(f, static_cast<uint16_t>(v & 0xffff));
    put16(f, static_cast<uint16_t>(v >> 16));
}

bool write(const std::string& path, const Samples& samples)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1); // PCM
    put16(f, 1); // mono
    put32(f, kRate);
    put32(f, kRate * 2);
    put16(f, 2);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, dataBytes);
    for (double v : samples) {
        const double clipped = std::max(-1.0, std::min(1.0, v));
        put16(f, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clipped * 32767))));
    }
    return std::fclose(f) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    struct Sound {
        const char* name;
        Samples samples;
    };
    std::vector<Sound> sounds;

    Samples ringBack; // one second of the dual ring-back tone, two of quiet
    tone(ringBack, 1.0, 440, 480);
    silence(ringBack, 2.0);
    sounds.push_back({"calling.wav", ringBack});

    Samples waiting; // two short beeps over a quiet call
    tone(waiting, 0.3, 440, 0.0, 0.35);
    silence(waiting, 0.1);
    tone(waiting, 0.3, 440, 0.0, 0.35);
    silence(waiting, 1.3);
    sounds.push_back({"call_waiting.wav", waiting});

    Samples chime; // a rising two-note chime
    tone(chime, 0.12, 880);
    tone(chime, 0.18, 1320);
    silence(chime, 0.1);
    sounds.push_back({"incoming_message.wav", chime});

    Samples cellular; // two trills
    warble(cellular, 0.8, 1000, 1250, 0.025);
    silence(cellular, 0.2);
    warble(cellular, 0.8, 1000, 1250, 0.025);
    silence(cellular, 1.2);
    sounds.push_back({"Cellular.wav", cellular});

    Samples cordless; // two groups of three short beeps
    for (int group = 0; group < 2; ++group) {
        for (int beep = 0; beep < 3; ++beep) {
            tone(cordless, 0.1, 1400);
            silence(cordless, 0.05);
        }
        silence(cordless, 0.3);
    }
    silence(cordless, 1.0);
    sounds.push_back({"Cordless.wav", cordless});

    Samples airwaves; // two rising sweeps
    sweep(airwaves, 0.6, 600, 1200);
    silence(airwaves, 0.15);
    sweep(airwaves, 0.6, 600, 1200);
    silence(airwaves, 1.1);
    sounds.push_back({"KRW_Airwaves.wav", airwaves});

    for (const Sound& sound : sounds) {
        if (!write(dir + "/" + sound.name, sound.samples)) {
            std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), sound.name);
            return 1;
        }
    }
    return 0;
}
