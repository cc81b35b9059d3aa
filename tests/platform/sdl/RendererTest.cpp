/*
 * Checks the arithmetic that cuts a huge, perhaps turned and mirrored sprite down to the piece
 * covering the viewport. Each case maps the same screen points back to texture coordinates, once
 * through the whole sprite and once through the cut piece, and both must give the same texel. It
 * works on numbers alone, with no window or texture.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/sdl/Renderer.h"

namespace qm {
namespace {

struct Sprite {
    Vec2 centre;
    float w, h, angle;
    bool flip;
};

// The texture coordinate a viewport point shows, for a texture drawn to a rectangle.
Vec2 TexelAt(Vec2 p, Vec2 centre, float w, float h, float angle, bool flip, SDL_Rect src) {
    double rad = angle * 3.14159265358979 / 180, cs = std::cos(rad), sn = std::sin(rad);
    double dx = p.x - centre.x, dy = p.y - centre.y;
    // Turning the offset back by the angle gives the point along the sprite's own axes, measured
    // from its centre.
    double lx = dx * cs + dy * sn, ly = -dx * sn + dy * cs;
    double u = flip ? w / 2 - lx : lx + w / 2;
    return {static_cast<float>(src.x + u * src.w / w), static_cast<float>(src.y + (ly + h / 2) * src.h / h)};
}

TEST(VisiblePart, AHugeSpriteIsCutToTheViewportAndShowsTheSameTexels) {
    const int vw = 540, vh = 960, tex = 4096;
    Sprite cases[] = {
        {{270, 480}, 100000, 100000, 0, false},
        {{270, 480}, 100000, 100000, 30, true},
        {{-20000, 3000}, 100000, 60000, -75, false},
        {{400, 100}, 540, 200000, 90, true},  // tall and thin, turned across the screen
    };
    for (auto& c : cases) {
        SpritePart part;
        ASSERT_TRUE(VisiblePart(c.centre, c.w, c.h, c.angle, c.flip, tex, tex, vw, vh, part));
        ASSERT_GT(part.src.w, 0);
        // However the sprite is turned, the viewport spans at most its diagonal, about 1101
        // pixels, along either sprite axis. The rest is slack for cutting at whole texels: 100000
        // pixels over 4096 texels is about 24.4 pixels each, so two of them allow 48.8.
        float diagonal = std::hypot(float(vw), float(vh));
        EXPECT_LE(part.dst.w, diagonal + 2 * c.w / tex + 8) << c.angle;
        EXPECT_LE(part.dst.h, diagonal + 2 * c.h / tex + 8) << c.angle;
        Vec2 partCentre{part.dst.x + part.dst.w / 2, part.dst.y + part.dst.h / 2};
        for (Vec2 p : {Vec2{0, 0}, Vec2{540, 0}, Vec2{0, 960}, Vec2{540, 960}, Vec2{270, 480}}) {
            Vec2 whole = TexelAt(p, c.centre, c.w, c.h, c.angle, c.flip, {0, 0, tex, tex});
            Vec2 cut = TexelAt(p, partCentre, part.dst.w, part.dst.h, c.angle, c.flip, part.src);
            EXPECT_NEAR(cut.x, whole.x, 0.05) << c.angle << " at " << p.x << "," << p.y;
            EXPECT_NEAR(cut.y, whole.y, 0.05) << c.angle << " at " << p.x << "," << p.y;
        }
    }
    SpritePart part;
    EXPECT_FALSE(VisiblePart({270, 480}, 1080, 1920, 10, false, 512, 512, vw, vh, part)) << "an ordinary sprite is drawn whole";
    // True with an empty source means there is nothing to draw, while false, as above, means the
    // sprite is to be drawn whole.
    ASSERT_TRUE(VisiblePart({-300000, 480}, 100000, 100000, 0, false, tex, tex, vw, vh, part));
    EXPECT_EQ(part.src.w, 0) << "nothing of it shows";
}

}  // namespace
}  // namespace qm
