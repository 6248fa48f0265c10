/*
 * Keeps a log of full-screen movie requests and answers whether the latest one still counts as
 * showing. Play looks up the movie's length, stamps the request and appends it; nothing is shown
 * here and the caller is not held up. IsPlaying then compares the unscaled clock with the last
 * entry alone, so a new request replaces the older ones for that question while they stay in the
 * list.
 */
#include "engine/video/full_screen_movie.h"

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/resources/resources.h"
#include "engine/video/video_clip.h"

namespace engine {

namespace {
std::vector<MovieRequest>& Requests() {
    static std::vector<MovieRequest> requests;
    return requests;
}
}  // namespace

const char* MovieControlModeName(MovieControlMode mode) {
    switch (mode) {
        case MovieControlMode::Full: return "Full";
        case MovieControlMode::Minimal: return "Minimal";
        case MovieControlMode::CancelOnInput: return "CancelOnInput";
        case MovieControlMode::Hidden: return "Hidden";
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an integer.
    return "?";
}

const char* MovieScalingModeName(MovieScalingMode mode) {
    switch (mode) {
        case MovieScalingMode::None: return "None";
        case MovieScalingMode::AspectFit: return "AspectFit";
        case MovieScalingMode::AspectFill: return "AspectFill";
        case MovieScalingMode::Fill: return "Fill";
    }
    return "?";
}

void FullScreenMovie::Play(std::string_view file, const Color& background, MovieControlMode controls,
                           MovieScalingMode scaling) {
    MovieRequest r;
    r.file = std::string(file);
    r.background = background;
    r.controls = controls;
    r.scaling = scaling;
    r.time = Time::time();
    r.realStart = Time::state().unscaledTime;
    // The movie's length lives beside the other video metadata; the name goes
    // through the resource root's checks like every other resource name.
    std::string resource(file);
    // Cuts the ending only when no slash follows the dot: "intro.mp4" becomes "intro", while
    // "a.b/intro" stays whole.
    if (auto dot = resource.rfind('.'); dot != std::string::npos && resource.find('/', dot) == std::string::npos)
        resource.erase(dot);
    const VideoClip* clip = resource.empty() ? nullptr : Resources::Load<VideoClip>("Video/" + resource);
    if (clip) r.length = clip->length();
    else Log::Warning(fmt::format("Full-screen movie {} has no metadata (Video/{}): it lasts 0 s", r.file, resource));
    // Recorded even without metadata; its length is then 0, so IsPlaying is false from the start.
    Requests().push_back(std::move(r));
}

bool FullScreenMovie::IsPlaying() {
    if (Requests().empty()) return false;
    const MovieRequest& r = Requests().back();
    // A 5 s movie requested at 10 s shows until just before 15 s.
    return Time::state().unscaledTime - r.realStart < r.length;
}

const std::vector<MovieRequest>& FullScreenMovie::requests() { return Requests(); }

void FullScreenMovie::Clear() { Requests().clear(); }

std::string FormatMovieRequest(const MovieRequest& r) {
    return fmt::format(
        "{:.3f} full-screen movie {} ({:.2f} s) background ({:.2f}, {:.2f}, {:.2f}, {:.2f}) controls {} "
        "scaling {}",
        r.time, r.file, r.length, r.background.r, r.background.g, r.background.b, r.background.a,
        MovieControlModeName(r.controls), MovieScalingModeName(r.scaling));
}

}  // namespace engine
