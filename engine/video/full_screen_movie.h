#pragma once
// The platform's full-screen movie: the game asks for a movie file with its
// options and goes on at once. The request is recorded and counts as showing
// for the movie's length in real time, taken from the metadata of the video
// resource "Video/<file without its ending>" ("StartCutscene.mp4" ->
// "Video/StartCutscene").
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/types.h"

namespace engine {

enum class MovieControlMode { Full, Minimal, CancelOnInput, Hidden };
enum class MovieScalingMode { None, AspectFit, AspectFill, Fill };

const char* MovieControlModeName(MovieControlMode mode);
const char* MovieScalingModeName(MovieScalingMode mode);

struct MovieRequest {
    std::string file;
    Color background = Colors::black;
    MovieControlMode controls = MovieControlMode::Full;
    MovieScalingMode scaling = MovieScalingMode::AspectFit;
    float time = 0;        // game time of the request
    double realStart = 0;  // real time of the request
    float length = 0;      // seconds; 0 when the movie has no metadata
};

class FullScreenMovie {
public:
    static void Play(std::string_view file, const Color& background = Colors::black,
                     MovieControlMode controls = MovieControlMode::Full,
                     MovieScalingMode scaling = MovieScalingMode::AspectFit);
    // A movie covers the screen now (the latest request, until its length has passed).
    static bool IsPlaying();
    // Every request, oldest first.
    static const std::vector<MovieRequest>& requests();
    // Back to none (engine reset).
    static void Clear();
};

std::string FormatMovieRequest(const MovieRequest& request);

}  // namespace engine
