#include "platform/services/FfmpegVideoPlayer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/BackgroundWork.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Settings.h"

namespace {

// Frames decoded ahead of the one showing: enough to ride out a slow frame of the workers.
constexpr size_t kFramesAhead = 6;
// Sound is handed to the device this far ahead of the picture, so it never runs dry between frames.
constexpr double kSoundLead = 0.15;

using Pixels = std::vector<uint32_t>;

struct Frame {
    double at = 0; // seconds of play, counting every loop before
    int width = 0, height = 0;
    Pixels pixels; // 0xAARRGGBB
};
struct SoundChunk {
    double at = 0;
    std::vector<int16_t> samples; // interleaved stereo
};
// What one job of the workers decoded.
struct Batch {
    std::vector<Frame> frames;
    std::vector<SoundChunk> sound;
    bool ended = false; // no picture follows (the end of a video that does not loop, or an error)
};

// One open file and its decoders. Only the job running for it touches it, one job at a time.
class Decoder {
public:
    ~Decoder() {
        swr_free(&swr_);
        sws_freeContext(sws_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&video_);
        avcodec_free_context(&audio_);
        avformat_close_input(&fmt_);
    }

    // Opens `path` and its picture (and, with `sound`, its sound); throws the reason it cannot.
    void Open(const std::string& path, bool sound) {
        if (avformat_open_input(&fmt_, path.c_str(), nullptr, nullptr) < 0 ||
            avformat_find_stream_info(fmt_, nullptr) < 0)
            throw std::runtime_error("video unreadable: " + path);
        videoStream_ = OpenStream(AVMEDIA_TYPE_VIDEO, video_);
        if (videoStream_ < 0) throw std::runtime_error("no picture to decode in " + path);
        AVRational rate = fmt_->streams[videoStream_]->avg_frame_rate;
        if (rate.num > 0 && rate.den > 0) frameStep_ = av_q2d(av_inv_q(rate));
        if (sound && (audioStream_ = OpenStream(AVMEDIA_TYPE_AUDIO, audio_)) >= 0) {
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            if (swr_alloc_set_opts2(&swr_, &stereo, AV_SAMPLE_FMT_S16, VideoSound::kRate, &audio_->ch_layout,
                                    audio_->sample_fmt, audio_->sample_rate, 0, nullptr) < 0 ||
                swr_init(swr_) < 0) {
                Log::Warn("video sound cannot be converted, playing muted: " + path);
                avcodec_free_context(&audio_);
                audioStream_ = -1;
            }
        }
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        if (!frame_ || !packet_) throw std::runtime_error("out of memory opening " + path);
    }

    // Decodes up to `count` pictures (into the `spare` buffers where it can), starting again at the
    // end when `looping`; stops early once nobody wants them.
    Batch Decode(size_t count, bool looping, std::vector<Pixels> spare, const CancelToken& cancel) {
        Batch b;
        while (b.frames.size() < count && !cancel.cancelled()) {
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
    bool Convert(Batch& b, std::vector<Pixels>& spare) {
        const int w = frame_->width, h = frame_->height;
        sws_ = sws_getCachedContext(sws_, w, h, AVPixelFormat(frame_->format), w, h, AV_PIX_FMT_BGRA,
                                    SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws_) return false;
        Frame p;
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
    void DecodeSound(Batch& b) {
        if (avcodec_send_packet(audio_, packet_) < 0) return;
        while (avcodec_receive_frame(audio_, frame_) == 0) {
            SoundChunk c;
            c.at = Seconds(audioStream_, frame_->best_effort_timestamp);
            int room = swr_get_out_samples(swr_, frame_->nb_samples);
            c.samples.resize(size_t(std::max(room, 0)) * VideoSound::kChannels);
            uint8_t* out = reinterpret_cast<uint8_t*>(c.samples.data());
            int got = swr_convert(swr_, &out, room, const_cast<const uint8_t**>(frame_->extended_data),
                                  frame_->nb_samples);
            av_frame_unref(frame_);
            if (got <= 0) continue;
            c.samples.resize(size_t(got) * VideoSound::kChannels);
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

class FfmpegVideoPlayer : public VideoPlayer {
public:
    FfmpegVideoPlayer(Renderer& r, BackgroundWork& work, std::unique_ptr<VideoSound> sound)
        : renderer_(r), work_(work), sound_(std::move(sound)) {}
    ~FfmpegVideoPlayer() override { Close(); }

    void Prepare(const std::string& path) override {
        Close();
        decoder_ = std::make_shared<Decoder>();
        const bool withSound = sound_ != nullptr;
        Start([dec = decoder_, path, withSound, looping = looping_](const CancelToken& cancel) {
            dec->Open(path, withSound);
            return dec->Decode(kFramesAhead, looping, {}, cancel);
        });
    }
    bool prepared() const override { return prepared_; }
    void Play() override {
        playing_ = prepared_;
        if (sound_ && playing_) sound_->Pause(false);
    }
    void Pause() override {
        playing_ = false;
        if (sound_) sound_->Pause(true);
    }
    bool playing() const override { return playing_; }
    void SetLooping(bool loop) override { looping_ = loop; }
    Texture* texture() override { return texture_; }

    void Advance(float seconds) override {
        if (!playing_) return;
        clock_ += seconds;
        // The latest picture whose time has come; the buffers it replaces go back to the decoder.
        bool next = false;
        while (!ahead_.empty() && ahead_.front().at <= clock_) {
            spare_.push_back(std::move(shown_.pixels));
            shown_ = std::move(ahead_.front());
            ahead_.pop_front();
            next = true;
        }
        if (next) Show(shown_);
        while (sound_ && !soundAhead_.empty() && soundAhead_.front().at <= clock_ + kSoundLead) {
            const SoundChunk& c = soundAhead_.front();
            sound_->Queue(c.samples.data(), c.samples.size() / VideoSound::kChannels);
            soundAhead_.pop_front();
        }
        if (ended_ && ahead_.empty() && !job_.running()) {
            Pause();
            return;
        }
        DecodeMore();
    }

private:
    template <class Job> void Start(Job job) {
        job_ = work_.Run(nullptr, std::move(job));
        // The callback goes with the result when Close cancels it, so `this` is alive whenever it runs.
        job_.OnDone([this](Async<Batch>& r) { Land(r); });
    }
    void DecodeMore() {
        if (job_.running() || ended_ || !decoder_ || ahead_.size() >= kFramesAhead) return;
        Start([dec = decoder_, count = kFramesAhead - ahead_.size(), looping = looping_,
               spare = std::move(spare_)](const CancelToken& cancel) mutable {
            return dec->Decode(count, looping, std::move(spare), cancel);
        });
        spare_.clear();
    }
    void Land(Async<Batch>& r) {
        if (r.failed()) {
            Log::Warn(r.error());
            ended_ = true;
            return;
        }
        Batch b = r.TakeValue();
        ended_ = b.ended;
        for (Frame& p : b.frames)
            ahead_.push_back(std::move(p));
        for (SoundChunk& c : b.sound)
            soundAhead_.push_back(std::move(c));
        if (prepared_) return;
        if (ahead_.empty()) {
            Log::Warn("video has no picture to show");
            return;
        }
        // Ready once the first picture shows.
        shown_ = std::move(ahead_.front());
        ahead_.pop_front();
        Show(shown_);
        prepared_ = texture_ != nullptr;
        if (prepared_) DecodeMore();
    }
    void Show(const Frame& p) {
        if (texture_ && texture_->width == p.width && texture_->height == p.height &&
            renderer_.UpdateTexture(*texture_, p.pixels.data()))
            return;
        if (texture_) renderer_.DestroyTexture(texture_);
        texture_ = renderer_.CreateTexture(p.width, p.height, p.pixels.data());
        if (texture_) texture_->opaque = true;
    }
    void Close() {
        job_.Cancel();
        job_ = {};
        decoder_.reset(); // a job still running keeps it until it stops
        if (texture_) renderer_.DestroyTexture(texture_);
        texture_ = nullptr;
        ahead_.clear();
        soundAhead_.clear();
        if (sound_) sound_->Clear();
        prepared_ = playing_ = ended_ = false;
        clock_ = 0;
    }

    Renderer& renderer_;
    BackgroundWork& work_;
    std::unique_ptr<VideoSound> sound_;
    std::shared_ptr<Decoder> decoder_;
    Async<Batch> job_;
    std::deque<Frame> ahead_;
    std::deque<SoundChunk> soundAhead_;
    std::vector<Pixels> spare_;
    Frame shown_;
    Texture* texture_ = nullptr;
    bool prepared_ = false, playing_ = false, looping_ = false, ended_ = false;
    double clock_ = 0;
};

} // namespace

FfmpegVideoPlayers::FfmpegVideoPlayers(Renderer& renderer, BackgroundWork& work, SoundMaker makeSound)
    : renderer_(renderer), work_(work), makeSound_(std::move(makeSound)) {
    // The library's own notes (a file it is unsure of, say) would go to the terminal; our log
    // carries why a video does not play.
    av_log_set_level(AV_LOG_ERROR);
}

std::unique_ptr<VideoPlayer> FfmpegVideoPlayers::Make() {
    return std::make_unique<FfmpegVideoPlayer>(renderer_, work_, makeSound_ ? makeSound_() : nullptr);
}

bool FfmpegVideoPlayers::SoundOn(const Settings& settings) {
    const nlohmann::json& v = settings.Root().value("videoPlayers", nlohmann::json::object());
    auto it = v.find("sound");
    return it != v.end() && it->is_boolean() && it->get<bool>();
}
