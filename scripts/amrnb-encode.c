/* Encodes a 16-bit PCM mono WAV file (any sample rate) as an AMR-NB file (12.2 kbit/s, "#!AMR\n"
 * storage format), resampling to 8000 Hz by linear interpolation.
 *   amrnb-encode <in.wav> <out.amr>
 */
#include <opencore-amrnb/interf_enc.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Loads the whole WAV into memory, walks its chunks for the sample rate and the samples, resamples
   them into a zero-padded buffer and feeds that to the encoder one 160-sample frame at a time. The
   helpers build header fields byte by byte, so these do not depend on the host's byte order. A
   wrong argument count exits with 2, a rejected input or an output that cannot be opened with 1. */
static uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24); }
static uint16_t le16(const unsigned char* p) { return (uint16_t)(p[0] | (p[1] << 8)); }

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s <in.wav> <out.amr>\n", argv[0]);
        return 2;
    }
    FILE* in = fopen(argv[1], "rb");
    if (!in) {
        perror(argv[1]);
        return 1;
    }
    fseek(in, 0, SEEK_END);
    long length = ftell(in);
    fseek(in, 0, SEEK_SET);
    if (length < 44 || length > 64L * 1024 * 1024) {
        fprintf(stderr, "%s: not a usable WAV file\n", argv[1]);
        return 1;
    }
    unsigned char* data = malloc((size_t)length);
    if (!data || fread(data, 1, (size_t)length, in) != (size_t)length) {
        fprintf(stderr, "%s: read failed\n", argv[1]);
        return 1;
    }
    fclose(in);
    if (memcmp(data, "RIFF", 4) != 0 || memcmp(data + 8, "WAVE", 4) != 0) {
        fprintf(stderr, "%s: not a WAV file\n", argv[1]);
        return 1;
    }
    uint32_t rate = 0;
    const int16_t* samples = NULL;
    size_t count = 0;
    long at = 12;
    while (at + 8 <= length) {
        uint32_t size = le32(data + at + 4);
        /* A size that runs past the end of the file is cut to what is there: with 100 bytes and a
           chunk at 36, at most 56 remain. */
        if ((long)size > length - at - 8)
            size = (uint32_t)(length - at - 8);
        if (memcmp(data + at, "fmt ", 4) == 0 && size >= 16) {
            if (le16(data + at + 8) != 1 || le16(data + at + 10) != 1 || le16(data + at + 22) != 16) {
                fprintf(stderr, "%s: only 16-bit PCM mono is read\n", argv[1]);
                return 1;
            }
            rate = le32(data + at + 12);
        } else if (memcmp(data + at, "data", 4) == 0) {
            samples = (const int16_t*)(data + at + 8);
            count = size / 2;
        }
        /* RIFF pads chunks to an even length, so a 5-byte chunk moves on by 8 + 5 + 1 = 14. */
        at += 8 + size + (size & 1);
    }
    if (!rate || !samples) {
        fprintf(stderr, "%s: no format or data chunk\n", argv[1]);
        return 1;
    }
    size_t outCount = (size_t)((double)count * 8000.0 / rate);
    /* Rounds up to whole frames: 8000 samples make 50, 8001 make 51. The zeroed rest of the last
       frame is silence. */
    size_t frames = (outCount + 159) / 160;
    int16_t* pcm = calloc(frames * 160, sizeof(int16_t));
    for (size_t i = 0; i < outCount; ++i) {
        /* At 44100 Hz, i = 1 gives 5.5125: sample 5 plus 0.5125 of the step to sample 6. */
        double pos = (double)i * rate / 8000.0;
        size_t j = (size_t)pos;
        double f = pos - j;
        double a = samples[j];
        double b = j + 1 < count ? samples[j + 1] : a;
        pcm[i] = (int16_t)(a + (b - a) * f);
    }
    FILE* out = fopen(argv[2], "wb");
    if (!out) {
        perror(argv[2]);
        return 1;
    }
    fwrite("#!AMR\n", 1, 6, out);
    void* state = Encoder_Interface_init(0);
    unsigned char frame[64];
    for (size_t k = 0; k < frames; ++k) {
        int n = Encoder_Interface_Encode(state, MR122, pcm + k * 160, frame, 0);
        if (n > 0)
            fwrite(frame, 1, (size_t)n, out);
    }
    Encoder_Interface_exit(state);
    fclose(out);
    free(pcm);
    free(data);
    return 0;
}
