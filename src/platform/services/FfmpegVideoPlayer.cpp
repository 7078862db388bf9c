#include "platform/services/FfmpegVideoPlayer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <vector>

#include "platform/log/Log.h"
#include "platform/render/Renderer.h"

namespace {

class FfmpegVideoPlayer : public VideoPlayer {
public:
    explicit FfmpegVideoPlayer(Renderer& r) : renderer_(r) {}
    ~FfmpegVideoPlayer() override { Close(); }

    void Prepare(const std::string& path) override {
        Close();
        if (avformat_open_input(&fmt_, path.c_str(), nullptr, nullptr) < 0 ||
            avformat_find_stream_info(fmt_, nullptr) < 0) {
            Log::Warn("video unreadable: " + path);
            Close();
            return;
        }
        const AVCodec* codec = nullptr;
        stream_ = av_find_best_stream(fmt_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (stream_ < 0 || !codec) {
            Log::Warn("no video stream in " + path);
            Close();
            return;
        }
        dec_ = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(dec_, fmt_->streams[stream_]->codecpar);
        if (avcodec_open2(dec_, codec, nullptr) < 0) {
            Log::Warn("cannot decode " + path);
            Close();
            return;
        }
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        clock_ = 0;
        // Ready once the first frame shows.
        prepared_ = DecodeNext();
        if (prepared_) nextAt_ = FrameSeconds();
    }
    bool prepared() const override { return prepared_; }
    void Play() override { playing_ = prepared_; }
    void Pause() override { playing_ = false; }
    bool playing() const override { return playing_; }
    void SetLooping(bool loop) override { looping_ = loop; }
    Texture* texture() override { return texture_; }

    void Advance(float seconds) override {
        if (!playing_) return;
        clock_ += seconds;
        // Frames whose time has come, at most a few per step so a stall cannot snowball.
        for (int i = 0; i < 4 && clock_ >= nextAt_; ++i) {
            if (!DecodeNext()) {
                if (!looping_ || !Rewind() || !DecodeNext()) {
                    playing_ = false;
                    return;
                }
                clock_ = 0;
            }
            nextAt_ = FrameSeconds();
        }
    }

private:
    double FrameSeconds() const {
        AVRational tb = fmt_->streams[stream_]->time_base;
        int64_t pts = frame_->best_effort_timestamp == AV_NOPTS_VALUE ? 0 : frame_->best_effort_timestamp;
        int64_t start =
            fmt_->streams[stream_]->start_time == AV_NOPTS_VALUE ? 0 : fmt_->streams[stream_]->start_time;
        return double(pts - start) * av_q2d(tb);
    }
    bool Rewind() {
        avcodec_flush_buffers(dec_);
        return av_seek_frame(fmt_, stream_, 0, AVSEEK_FLAG_BACKWARD) >= 0;
    }
    // Decodes the next picture into the texture; false at the end or on an error.
    bool DecodeNext() {
        for (;;) {
            int r = avcodec_receive_frame(dec_, frame_);
            if (r == 0) return Upload();
            if (r == AVERROR_EOF) return false;
            if (r != AVERROR(EAGAIN)) return false;
            if (av_read_frame(fmt_, packet_) < 0) {
                avcodec_send_packet(dec_, nullptr); // drain what the decoder holds
                continue;
            }
            if (packet_->stream_index == stream_) avcodec_send_packet(dec_, packet_);
            av_packet_unref(packet_);
        }
    }
    bool Upload() {
        int w = frame_->width, h = frame_->height;
        sws_ = sws_getCachedContext(sws_, w, h, AVPixelFormat(frame_->format), w, h, AV_PIX_FMT_BGRA,
                                    SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws_) return false;
        // BGRA bytes are 0xAARRGGBB words on a little-endian machine.
        pixels_.resize(size_t(w) * size_t(h));
        uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(pixels_.data()), nullptr, nullptr, nullptr};
        int stride[4] = {w * 4, 0, 0, 0};
        sws_scale(sws_, frame_->data, frame_->linesize, 0, h, dst, stride);
        if (texture_) renderer_.DestroyTexture(texture_);
        texture_ = renderer_.CreateTexture(w, h, pixels_.data());
        if (texture_) texture_->opaque = true;
        return true;
    }
    void Close() {
        if (texture_) renderer_.DestroyTexture(texture_);
        texture_ = nullptr;
        sws_freeContext(sws_);
        sws_ = nullptr;
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&dec_);
        avformat_close_input(&fmt_);
        prepared_ = playing_ = false;
    }

    Renderer& renderer_;
    AVFormatContext* fmt_ = nullptr;
    AVCodecContext* dec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* sws_ = nullptr;
    int stream_ = -1;
    std::vector<uint32_t> pixels_;
    Texture* texture_ = nullptr;
    bool prepared_ = false, playing_ = false, looping_ = false;
    double clock_ = 0, nextAt_ = 0;
};

} // namespace

std::unique_ptr<VideoPlayer> FfmpegVideoPlayers::Make() {
    return std::make_unique<FfmpegVideoPlayer>(renderer_);
}
