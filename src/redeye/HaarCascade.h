// A boosted cascade of Haar-like features, as trained object finders are
// shipped in XML files (an eye finder among them): a window of a fixed size
// that the finder slides over a picture at several scales, and stages that
// each sum the votes of their weak classifiers and turn the window down when
// the sum stays below the stage's threshold; a window every stage lets pass
// holds the object.
//
// A feature is up to three upright rectangles of the window, each with a
// weight; its value is the weighted sum of the grey values they cover, taken
// against the window's standard deviation (CascadeSearch.h). A weak
// classifier is a small tree: each node sends the window to its left child
// when the feature's value lies below the node's threshold, else to its
// right; a child of index 0 or less is a leaf (leaf -index), whose value is
// the vote.
//
// The file is read once and the cascade is then only read, from any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace imgu {

struct SHaarRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    double weight = 0.0;
};

inline constexpr int32_t maximumHaarRects = 3;

struct SHaarFeature {
    std::array<SHaarRect, maximumHaarRects> rects;
    int32_t rectCount = 0;
};

struct SHaarNode {
    int32_t feature = 0;
    double threshold = 0.0;
    // A node's index above 0; a leaf's index as 0 or its negative.
    int32_t left = 0;
    int32_t right = 0;
};

struct SHaarWeakClassifier {
    std::vector<SHaarNode> nodes;
    std::vector<double> leaves;
};

struct SHaarStage {
    double threshold = 0.0;
    std::vector<SHaarWeakClassifier> classifiers;
};

struct SHaarCascade {
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    std::vector<SHaarStage> stages;
    std::vector<SHaarFeature> features;
};

// Where Debian's opencv-data installs its trained eye finder (a cascade of
// 20 x 20 windows, read at run time, not part of this program).
inline constexpr const char* eyeCascadePath = "/usr/share/opencv4/haarcascades/haarcascade_eye.xml";
// Its finder of upright faces seen from the front (20 x 20 windows).
inline constexpr const char* frontalFaceCascadePath =
    "/usr/share/opencv4/haarcascades/haarcascade_frontalface_alt2.xml";

// The cascade of the XML file at the path. korvo::CError naming the file and
// what is wrong when it cannot be read, is no boosted cascade of Haar
// features, holds tilted features (not evaluated here) or refers to a
// feature, node or leaf it lacks, or to a rectangle outside the window.
SHaarCascade readHaarCascade(const std::string& path);

}
