// The video module: ffmpeg's decoders behind VideoDecoder, built as a shared object of its own
// so that the game loads libavformat, libavcodec, libswscale and libswresample (and the 50 libraries
// they bring) only once a video is to play.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/services/VideoDecoder.h"

namespace {

using Pixels = std::vector<uint32_t>;

// One open file and its decoders. Only the job running for it touches it, one job at a time.
class FfmpegDecoder : public VideoDecoder {
public:
    ~FfmpegDecoder() override {
        swr_free(&swr_);
        sws_freeContext(sws_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&video_);
        avcodec_free_context(&audio_);
        avformat_close_input(&fmt_);
    }

    std::string Open(const std::string& path, bool sound) override {
        std::string note;
        if (avformat_open_input(&fmt_, path.c_str(), nullptr, nullptr) < 0 ||
            avformat_find_stream_info(fmt_, nullptr) < 0)
            throw std::runtime_error("video unreadable: " + path);
        videoStream_ = OpenStream(AVMEDIA_TYPE_VIDEO, video_);
        if (videoStream_ < 0) throw std::runtime_error("no picture to decode in " + path);
        AVRational rate = fmt_->streams[videoStream_]->avg_frame_rate;
        if (rate.num > 0 && rate.den > 0) frameStep_ = av_q2d(av_inv_q(rate));
        if (sound && (audioStream_ = OpenStream(AVMEDIA_TYPE_AUDIO, audio_)) >= 0) {
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            if (swr_alloc_set_opts2(&swr_, &stereo, AV_SAMPLE_FMT_S16, VideoSoundChunk::kRate,
                                    &audio_->ch_layout, audio_->sample_fmt, audio_->sample_rate, 0,
                                    nullptr) < 0 ||
                swr_init(swr_) < 0) {
                note = "video sound cannot be converted, playing muted: " + path;
                avcodec_free_context(&audio_);
                audioStream_ = -1;
            }
        }
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        if (!frame_ || !packet_) throw std::runtime_error("out of memory opening " + path);
        return note;
    }

    VideoBatch Decode(size_t count, bool looping, std::vector<Pixels> spare,
                      const std::function<bool()>& cancelled) override {
        VideoBatch b;
        while (b.frames.size() < count && !cancelled()) {
            int r = avcodec_receive_frame(video_, frame_);
            if (r == 0) {
                if (Convert(b, spare)) continue;
                b.ended = true;
                break;
            }
            if (r != AVERROR(EAGAIN)) {
                // The end (or a broken stream): a looping video starts again if this round showed a
                // picture, so a file with none cannot spin here.
                if (r == AVERROR_EOF && looping && sawPicture_ && Rewind()) continue;
                b.ended = true;
                break;
            }
            if (av_read_frame(fmt_, packet_) < 0) {
                avcodec_send_packet(video_, nullptr); // no more input: drain what the decoder holds
                continue;
            }
            if (packet_->stream_index == videoStream_)
                avcodec_send_packet(video_, packet_);
            else if (packet_->stream_index == audioStream_)
                DecodeSound(b);
            av_packet_unref(packet_);
        }
        return b;
    }

private:
    int OpenStream(AVMediaType type, AVCodecContext*& ctx) {
        const AVCodec* codec = nullptr;
        int index = av_find_best_stream(fmt_, type, -1, -1, &codec, 0);
        if (index < 0 || !codec) return -1;
        ctx = avcodec_alloc_context3(codec);
        if (!ctx || avcodec_parameters_to_context(ctx, fmt_->streams[index]->codecpar) < 0 ||
            avcodec_open2(ctx, codec, nullptr) < 0) {
            avcodec_free_context(&ctx);
            return -1;
        }
        return index;
    }
    double Seconds(int stream, int64_t pts) const {
        const AVStream* s = fmt_->streams[stream];
        int64_t start = s->start_time == AV_NOPTS_VALUE ? 0 : s->start_time;
        return pts == AV_NOPTS_VALUE ? lastAt_ : loopStart_ + double(pts - start) * av_q2d(s->time_base);
    }
    bool Rewind() {
        if (av_seek_frame(fmt_, videoStream_, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
        avcodec_flush_buffers(video_);
        if (audio_) avcodec_flush_buffers(audio_);
        // The first picture of the next round follows the last one of this round by one frame.
        loopStart_ = lastAt_ + frameStep_;
        sawPicture_ = false;
        return true;
    }
    bool Convert(VideoBatch& b, std::vector<Pixels>& spare) {
        const int w = frame_->width, h = frame_->height;
        sws_ = sws_getCachedContext(sws_, w, h, AVPixelFormat(frame_->format), w, h, AV_PIX_FMT_BGRA,
                                    SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws_) return false;
        VideoFrame p;
        p.at = lastAt_ = Seconds(videoStream_, frame_->best_effort_timestamp);
        p.width = w;
        p.height = h;
        if (!spare.empty()) {
            p.pixels = std::move(spare.back());
            spare.pop_back();
        }
        // BGRA bytes are 0xAARRGGBB words on a little-endian machine.
        p.pixels.resize(size_t(w) * size_t(h));
        uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(p.pixels.data()), nullptr, nullptr, nullptr};
        int stride[4] = {w * 4, 0, 0, 0};
        sws_scale(sws_, frame_->data, frame_->linesize, 0, h, dst, stride);
        b.frames.push_back(std::move(p));
        sawPicture_ = true;
        return true;
    }
    void DecodeSound(VideoBatch& b) {
        if (avcodec_send_packet(audio_, packet_) < 0) return;
        while (avcodec_receive_frame(audio_, frame_) == 0) {
            VideoSoundChunk c;
            c.at = Seconds(audioStream_, frame_->best_effort_timestamp);
            int room = swr_get_out_samples(swr_, frame_->nb_samples);
            c.samples.resize(size_t(std::max(room, 0)) * VideoSoundChunk::kChannels);
            uint8_t* out = reinterpret_cast<uint8_t*>(c.samples.data());
            int got = swr_convert(swr_, &out, room, const_cast<const uint8_t**>(frame_->extended_data),
                                  frame_->nb_samples);
            av_frame_unref(frame_);
            if (got <= 0) continue;
            c.samples.resize(size_t(got) * VideoSoundChunk::kChannels);
            b.sound.push_back(std::move(c));
        }
    }

    AVFormatContext* fmt_ = nullptr;
    AVCodecContext* video_ = nullptr;
    AVCodecContext* audio_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* sws_ = nullptr;
    SwrContext* swr_ = nullptr;
    int videoStream_ = -1, audioStream_ = -1;
    double frameStep_ = 1.0 / 30, loopStart_ = 0, lastAt_ = 0;
    bool sawPicture_ = false;
};

} // namespace

extern "C" __attribute__((visibility("default"))) VideoDecoder* BvMakeVideoDecoder() {
    // The library's own notes (a file it is unsure of, say) would go to the terminal; the game's log
    // carries why a video does not play.
    av_log_set_level(AV_LOG_ERROR);
    return new FfmpegDecoder();
}
