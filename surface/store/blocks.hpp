// The typed blocks of the surface store. The first data word of a block holds its type; each struct
// here is, word for word, what follows. The text form writes these words, so the layouts are fixed.
//
// Every word is a real, counts and references too. A positive reference is the address of a part
// less that of its owner; any other designates a simple curve, which is kept outside the store.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/space/vec.hpp"
#include "surface/shapes/frame.hpp"
#include "surface/shapes/range.hpp"

namespace fravel::surface {

enum class StoreType : std::int32_t {
    RevolutionSurface = 11,
    RuledSurface = 13,
    ArcCurve = 14,
    CompositeCurve = 15,
    LineSegment = 27,
    FrameBlock = 40,
};

[[nodiscard]] constexpr int code_of(StoreType type) {
    return static_cast<int>(type);
}

/// The whole number that a word holds; 0 when no count, type or reference can be that large.
[[nodiscard]] constexpr int whole(float word) {
    constexpr float limit = 1e9F;
    return word > -limit && word < limit ? static_cast<int>(word) : 0;
}

struct RevolutionSurface {
    static constexpr StoreType type = StoreType::RevolutionSurface;
    float value = 0;
    ParameterBox box;  ///< u runs along the generatrix; v is the angle in radians.
    Vec3 axis_point;
    Vec3 axis_direction;
    Vec3 reference_point;
    AxisFrames frames;
    float generatrix_type = 0;  ///< Its store type, or its simple type negated.
    float generatrix = 0;       ///< For a simple curve: its negated type less this block's address.
};

struct RuledSurface {
    static constexpr StoreType type = StoreType::RuledSurface;
    float value = 0;
    std::array<Range, 2> ranges;    ///< What u from 0 to 1 covers of each curve.
    std::array<float, 2> curves{};  ///< For a simple curve: its negated type.
    std::array<float, 2> modes{};   ///< Carried along, never interpreted.
};

struct ArcCurve {
    static constexpr StoreType type = StoreType::ArcCurve;
    Range range;  ///< Angles in radians.
    float radius = 0;
    Vec3 centre;
    float frame = 0;  ///< The `FrameBlock` that places the arc; 0 for none.
};

struct LineSegment {
    static constexpr StoreType type = StoreType::LineSegment;
    Range range;
    Vec3 start;
    Vec3 end;
};

struct FrameBlock {
    static constexpr StoreType type = StoreType::FrameBlock;
    Frame frame;
};

/// A chain of arcs and segments. One `CompositeMember` for each follows in the same block.
struct CompositeCurve {
    static constexpr StoreType type = StoreType::CompositeCurve;
    Range range;
    float member_count = 0;
};

struct CompositeMember {
    float curve = 0;
    float type = 0;
    float end = 0;  ///< The composite's parameter at the end of this member.
};

}  // namespace fravel::surface
