#include "platform/services/FfmpegVideoPlayer.h"

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/BackgroundWork.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/services/VideoDecoderLibrary.h"
#include "platform/storage/Settings.h"

namespace {

// Frames decoded ahead of the one showing: enough to ride out a slow frame of the workers.
constexpr size_t kFramesAhead = 6;
// Sound is handed to the device this far ahead of the picture, so it never runs dry between frames.
constexpr double kSoundLead = 0.15;

using Pixels = std::vector<uint32_t>;
using Frame = VideoFrame;
using SoundChunk = VideoSoundChunk;
using Batch = VideoBatch;

// Why the first picture of `b` is not played, or nothing: there is none, or it is larger than `maxSide`.
std::string Unplayable(const Batch& b, int maxSide, const std::string& path) {
    if (b.frames.empty()) return "no picture decodes in " + path;
    const VideoFrame& f = b.frames.front();
    if (std::max(f.width, f.height) <= maxSide) return "";
    return "video of " + std::to_string(f.width) + " x " + std::to_string(f.height) + " pixels, more than " +
           std::to_string(maxSide) + " on a side: " + path;
}

// A player's decoder, made by the first job of a file (which loads the video module if need be,
// off the main thread), with the module it came from. Only the job running for it touches it.
struct DecoderSlot {
    std::shared_ptr<VideoDecoderLibrary> library; // outlives the decoder (members go in reverse)
    std::unique_ptr<VideoDecoder> decoder;
};

class FfmpegVideoPlayer : public VideoPlayer {
public:
    FfmpegVideoPlayer(Renderer& r, BackgroundWork& work, std::shared_ptr<VideoDecoderLibrary> library,
                      std::unique_ptr<VideoSound> sound, int maxSide)
        : renderer_(r), work_(work), library_(std::move(library)), sound_(std::move(sound)),
          maxSide_(maxSide) {}
    ~FfmpegVideoPlayer() override { Close(); }

    void Prepare(const std::string& path) override {
        Close();
        decoder_ = std::make_shared<DecoderSlot>();
        decoder_->library = library_;
        const bool withSound = sound_ != nullptr;
        Start([slot = decoder_, path, withSound, looping = looping_,
               maxSide = maxSide_](const CancelToken& cancel) {
            slot->decoder = slot->library->Make();
            if (std::string note = slot->decoder->Open(path, withSound); !note.empty()) Log::Warn(note);
            Batch b =
                slot->decoder->Decode(kFramesAhead, looping, {}, [&cancel] { return cancel.cancelled(); });
            if (std::string why = Unplayable(b, maxSide, path); !why.empty() && !cancel.cancelled())
                throw std::runtime_error(why);
            return b;
        });
    }
    bool prepared() const override { return prepared_; }
    bool failed() const override { return failed_; }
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
        Start([slot = decoder_, count = kFramesAhead - ahead_.size(), looping = looping_,
               spare = std::move(spare_)](const CancelToken& cancel) mutable {
            return slot->decoder->Decode(count, looping, std::move(spare),
                                         [&cancel] { return cancel.cancelled(); });
        });
        spare_.clear();
    }
    void Land(Async<Batch>& r) {
        if (r.failed()) {
            Log::Warn(r.error());
            ended_ = true;
            failed_ = !prepared_;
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
            failed_ = true;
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
        prepared_ = playing_ = ended_ = failed_ = false;
        clock_ = 0;
    }

    Renderer& renderer_;
    BackgroundWork& work_;
    std::shared_ptr<VideoDecoderLibrary> library_;
    std::unique_ptr<VideoSound> sound_;
    const int maxSide_;
    std::shared_ptr<DecoderSlot> decoder_;
    Async<Batch> job_;
    std::deque<Frame> ahead_;
    std::deque<SoundChunk> soundAhead_;
    std::vector<Pixels> spare_;
    Frame shown_;
    Texture* texture_ = nullptr;
    bool prepared_ = false, playing_ = false, looping_ = false, ended_ = false, failed_ = false;
    double clock_ = 0;
};

} // namespace

FfmpegVideoPlayers::FfmpegVideoPlayers(Renderer& renderer, BackgroundWork& work, SoundMaker makeSound,
                                       std::shared_ptr<VideoDecoderLibrary> library)
    : renderer_(renderer), work_(work), makeSound_(std::move(makeSound)),
      library_(library ? std::move(library) : std::make_shared<VideoDecoderLibrary>()) {}

std::unique_ptr<VideoPlayer> FfmpegVideoPlayers::Make() {
    return std::make_unique<FfmpegVideoPlayer>(renderer_, work_, library_,
                                               makeSound_ ? makeSound_() : nullptr, maxSide);
}

VideoPlayers::Probe FfmpegVideoPlayers::MakeProbe() {
    return [library = library_, maxSide = maxSide](const std::string& path) -> std::string {
        try {
            std::unique_ptr<VideoDecoder> d = library->Make();
            (void)d->Open(path, false); // a note about the sound does not matter here
            return Unplayable(d->Decode(1, false, {}, [] { return false; }), maxSide, path);
        } catch (const std::exception& e) {
            return e.what();
        }
    };
}

bool FfmpegVideoPlayers::SoundOn(const Settings& settings) {
    const nlohmann::json& v = settings.Root().value("videoPlayers", nlohmann::json::object());
    auto it = v.find("sound");
    return it != v.end() && it->is_boolean() && it->get<bool>();
}
