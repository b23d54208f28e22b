// Composing the levels: what each world holds, shared out over its levels,
// put in an order, with filler terrain between and the ground kept in range.
#include <algorithm>
#include <cmath>

#include "design_parts.h"
#include "level/level_tables.h"

namespace design {
namespace {

// ---- what each world holds ------------------------------------------------------------------------------
// Map worlds (eight levels each) grow harder: wider gaps, more enemies and
// new kinds of them. The guardian levels take their share; the towers have
// their own plan.
struct WorldMix {
    int gapMin, gapMax;          // gap widths
    std::vector<int> stompable;  // walkers landed on in a pen
    std::vector<int> shootable;  // walkers met with cones
    std::vector<int> flyers;     // passed under
    int enemySegments;           // of each of the three kinds above
    bool spikes, pincher, fireball, sniper, climbs, ropes;
};

const WorldMix& mixOf(int mapWorld) {
    namespace t = level::tile;
    static const WorldMix mixes[8] = {
        {2, 2, {t::kSmallFry, t::kRedSnail}, {t::kSmallFry}, {t::kBird}, 2, false, false, false, false, false, false},
        {2, 3, {t::kBlueSnail, t::kRedSnail}, {t::kSpiky, t::kSmallFry}, {t::kWasp, t::kBird}, 2, true, false,
         false, false, false, false},
        {3, 3, {t::kRedSnail, t::kBlueSnail, t::kSmallFry}, {t::kSpiky, t::kBlueSnail, t::kSmallFry},
         {t::kWasp, t::kBumblebee, t::kBird}, 3, true, true, true, false, false, false},
        {3, 4, {t::kBlueSnail, t::kSmallFry, t::kRedSnail}, {t::kSpiky, t::kRedSnail, t::kSmallFry},
         {t::kBumblebee, t::kBird, t::kWasp}, 3, true, true, true, true, true, false},
        {3, 4, {t::kSmallFry, t::kBlueSnail, t::kRedSnail}, {t::kBlueSnail, t::kSpiky, t::kSmallFry},
         {t::kWasp, t::kBumblebee, t::kBird}, 3, true, true, true, true, true, true},
        {4, 5, {t::kRedSnail, t::kSmallFry, t::kBlueSnail}, {t::kSpiky, t::kRedSnail, t::kBlueSnail},
         {t::kBird, t::kWasp, t::kBumblebee}, 3, true, true, true, true, true, true},
        {4, 5, {t::kBlueSnail, t::kRedSnail, t::kSmallFry}, {t::kSpiky, t::kSmallFry, t::kBlueSnail},
         {t::kBumblebee, t::kWasp, t::kBird}, 3, true, true, true, true, true, true},
        {4, 5, {t::kSmallFry, t::kRedSnail, t::kBlueSnail}, {t::kBlueSnail, t::kSpiky, t::kRedSnail},
         {t::kWasp, t::kBird, t::kBumblebee}, 4, true, true, true, true, true, true},
    };
    return mixes[std::clamp(mapWorld, 1, 8) - 1];
}

const int kPowerUps[] = {level::tile::kHeart, level::tile::kClock, level::tile::kRunFaster,
                         level::tile::kJumpHigher, level::tile::kInvulnerability};
const int kPlatformKinds[] = {level::tile::kPlatformAcross, level::tile::kPlatformUpDown,
                              level::tile::kPlatformSinking, level::tile::kPlatformUpRight,
                              level::tile::kPlatformBreaking, level::tile::kPlatformUpLeft};
const int kWaterFlyers[] = {level::tile::kFish, level::tile::kJellyfish};

LevelStyle styleFor(int level) {
    LevelStyle s;
    s.level = level;
    s.mapWorld = (level - 1) / 8 + 1;
    s.world = level::tileSetRowFor(level).world;
    s.underwater = s.world == 6;
    s.candles = level % 4 == 0;
    const level::Costume costume = level::costumeFor(level);
    s.canWallSlide = costume.canWallSlide;
    s.canRope = costume.canRope;
    return s;
}

// A feature of a world and the levels that may carry it.
struct Feature {
    SegmentAsk ask;
    bool dryOnly;
};

// Sizes by world: pools and spikes grow wider.
SegmentAsk sized(SegmentAsk a, int mapWorld) {
    switch (a.kind) {
        case Segment::Pool: a.size = std::min(3 + mapWorld / 2, 6); break;
        case Segment::Ice: a.size = 14; break;
        case Segment::Spikes: a.size = std::min(1 + mapWorld / 3, 3); break;
        default: break;
    }
    return a;
}

int dryLevelsOf(int mapWorld);

std::vector<Feature> worldFeatures(int mapWorld) {
    const WorldMix& m = mixOf(mapWorld);
    // A world with few dry levels has fewer of the features that need one.
    const int twice = dryLevelsOf(mapWorld) >= 4 ? 2 : 1;
    std::vector<Feature> f;
    auto add = [&](Segment kind, int variant = 0, bool dry = false) {
        SegmentAsk a;
        a.kind = kind;
        a.variant = variant;
        f.push_back({sized(a, mapWorld), dry});
    };
    for (int code : kPowerUps) add(Segment::ItemBlock, code);
    for (int code : kPlatformKinds) add(Segment::Platform, code, true);
    add(Segment::Portal, 1);
    add(Segment::Portal, 2);
    for (int i = 0; i < twice; ++i) {
        add(Segment::Pool, 0, true);
        add(Segment::Ice, 0, true);
    }
    for (int i = 0; i < m.enemySegments; ++i) {
        add(Segment::StompPen, m.stompable[size_t(i) % m.stompable.size()]);
        add(Segment::ConeShot, m.shootable[size_t(i) % m.shootable.size()]);
        // The flyers of the air; the water levels have their own.
        add(Segment::FlyOver, m.flyers[size_t(i) % m.flyers.size()], true);
    }
    if (m.spikes) {
        add(Segment::Spikes);
        add(Segment::Spikes);
    }
    if (m.pincher) add(Segment::Pincher);
    if (m.fireball) add(Segment::Fireball, 0, true);
    if (m.sniper) add(Segment::Sniper);
    for (int i = 0; i < twice; ++i) {
        if (m.climbs) add(Segment::PotClimb, 0, true);
        if (m.ropes) add(Segment::Rope, 0, true);
    }
    return f;
}

int dryLevelsOf(int mapWorld) {
    int n = 0;
    for (int l = (mapWorld - 1) * 8 + 1; l <= mapWorld * 8; ++l)
        n += !level::isTowerLevel(l) && !styleFor(l).underwater;
    return n;
}

// Columns a feature takes in a level, with the run before it that brings
// its object into view or lays its cones, and a step to move the ground.
int featureCost(const LevelStyle& style, const SegmentAsk& a);

// The features of one level. Each feature of its world goes to the level
// that may carry it and carries least so far (dry-only ones first, so they
// find the dry levels), within what a level has room for.
constexpr int kFeatureRoom = 185;

std::vector<SegmentAsk> featuresOf(const LevelStyle& style) {
    std::vector<LevelStyle> levels;
    for (int l = (style.mapWorld - 1) * 8 + 1; l <= style.mapWorld * 8; ++l)
        if (!level::isTowerLevel(l)) levels.push_back(styleFor(l));
    std::vector<int> load(levels.size(), 0);
    std::vector<Feature> features = worldFeatures(style.mapWorld);
    std::stable_partition(features.begin(), features.end(), [](const Feature& f) { return f.dryOnly; });
    std::vector<SegmentAsk> mine;
    size_t turn = 0;
    for (const Feature& f : features) {
        size_t best = levels.size();
        auto fits = [&](const LevelStyle& l) {
            if (f.dryOnly && l.underwater) return false;
            if (f.ask.kind == Segment::PotClimb && !l.canWallSlide) return false;
            return f.ask.kind != Segment::Rope || l.canRope;
        };
        for (size_t k = 0; k < levels.size(); ++k) {
            const size_t i = (turn + k) % levels.size();
            if (!fits(levels[i])) continue;
            if (load[i] + featureCost(levels[i], f.ask) > kFeatureRoom) continue;
            if (best == levels.size() || load[i] < load[best]) best = i;
        }
        ++turn;
        // With no room left anywhere, the least loaded level takes it (and
        // the level's fit is checked by the tests of its end).
        if (best == levels.size())
            for (size_t i = 0; i < levels.size(); ++i)
                if (fits(levels[i]) && (best == levels.size() || load[i] < load[best])) best = i;
        if (best == levels.size()) continue;  // no level of the world can carry it
        load[best] += featureCost(levels[best], f.ask);
        if (levels[best].level != style.level) continue;
        mine.push_back(f.ask);
    }
    return mine;
}

// ---- ground and order ------------------------------------------------------------------------------
constexpr int kHighestGround = 12, kLowestGround = 16;
constexpr int kStartCol = 3, kFirstPost = 9;
constexpr int kLeadInRun = 14;  // before a segment whose object waits out of view
constexpr int kTowerStartRow = 15;

// The ground rows a segment may start from.
void groundRange(const SegmentAsk& a, int& lo, int& hi) {
    lo = kHighestGround;
    hi = kLowestGround;
    switch (a.kind) {
        case Segment::ConeShot:
        case Segment::Pool: hi = kLowestGround - 1; break;
        case Segment::StairsDown:
        case Segment::SlopeDown: hi = kLowestGround - a.size; break;
        case Segment::StairsUp:
        case Segment::SlopeUp: lo = kHighestGround + a.size; break;
        case Segment::PotClimb: lo = 13; break;
        default: break;
    }
}

int featureCost(const LevelStyle& style, const SegmentAsk& a) {
    return segmentWidth(style, a) + (isTimed(a) ? kLeadInRun : 0) + (a.kind == Segment::ConeShot ? 12 : 0) + 12;
}

// The player's distance in tiles from where he stood, `t` ticks after a tap
// hop off a post with the steering held.
float runDistance(int t) {
    if (t <= kTapHopPathTicks) return kTapHopPath[t].x;
    return kTapHopPath[kTapHopPathTicks].x + float(t - kTapHopPathTicks) * 4.f / 27.f;
}

SegmentAsk filler(const LevelStyle& style, Random& rnd, int ground) {
    const WorldMix& m = mixOf(style.mapWorld);
    SegmentAsk a;
    const int pick = rnd.next(10);
    if (pick < 3) {
        a.kind = Segment::Run;
        a.size = 10 + rnd.next(5);
    } else if (pick < 5) {
        a.kind = Segment::Gap;
        a.size = style.underwater ? 2 : m.gapMin + rnd.next(m.gapMax - m.gapMin + 1);
    } else {
        // Up or down, towards the middle of the range.
        const bool up = ground > 14 || (ground == 14 && rnd.next(2));
        const bool stairs = rnd.next(2);
        a.kind = up ? (stairs ? Segment::StairsUp : Segment::SlopeUp) : (stairs ? Segment::StairsDown : Segment::SlopeDown);
        const int room = up ? ground - kHighestGround : kLowestGround - ground;
        a.size = std::max(1, std::min(room, 1 + rnd.next(2)));
        a.steep = rnd.next(2);
    }
    return a;
}

// A step up or down by `rows` (negative: up).
SegmentAsk groundFix(int rows, Random& rnd) {
    SegmentAsk a;
    a.kind = rows < 0 ? (rnd.next(2) ? Segment::StairsUp : Segment::SlopeUp)
                      : (rnd.next(2) ? Segment::StairsDown : Segment::SlopeDown);
    a.size = std::abs(rows);
    a.steep = true;
    return a;
}

class Composer {
public:
    Composer(Build& b) : b_(b) {}

    Cursor at{kFirstPost, kLowestGround};

    // Paints `ask`, first moving the ground into its range and, for a timed
    // segment, running the lead-in that brings its object into view.
    void paint(SegmentAsk ask) {
        int lo, hi;
        groundRange(ask, lo, hi);
        if (at.ground > hi) at = paintSegment(b_, at, groundFix(hi - at.ground, b_.rnd));
        if (at.ground < lo) at = paintSegment(b_, at, groundFix(lo - at.ground, b_.rnd));
        if (isTimed(ask)) {
            SegmentAsk lead;
            lead.kind = Segment::Run;
            lead.size = kLeadInRun;
            const int start = b_.route.now();
            at = paintSegment(b_, at, lead);
            const TimedObject o = timedObjectOf(ask);
            const float distance = float(kLeadInRun) + o.at + kPressedOffset - o.comesIntoView / 27.f;
            int t = 0;
            while (runDistance(t) < distance) ++t;
            b_.comesIntoView = start + t;
        }
        at = paintSegment(b_, at, ask);
    }

    // Columns a segment takes with the ground moves and lead-in it may need.
    int cost(const SegmentAsk& ask) const {
        int lo, hi;
        groundRange(ask, lo, hi);
        int w = segmentWidth(b_.style, ask) + (isTimed(ask) ? kLeadInRun : 0);
        if (at.ground > hi || at.ground < lo) w += 12;
        return w;
    }

private:
    Build& b_;
};

// Under water the water shows wherever the terrain leaves the map open (the
// world swims anyway: its tiles only draw it).
void drawWater(Canvas& c) {
    for (int col = 1; col < c.map.width() - 1; ++col)
        for (int r = 0; r < c.height(); ++r)
            if (c.map.at(pack::Layer::Items, col, r) == 0 && c.map.at(pack::Layer::Waterbridge, col, r) == 0)
                c.water(col, r, r == 0 ? tile::kWaterSurface : tile::kDeepWater);
}

LevelPlan finish(int level, Build& b) {
    LevelPlan plan;
    plan.level = level;
    plan.map = b.canvas.map;
    plan.segments = b.placed;
    plan.route = b.route.take();
    plan.routeTicks = b.route.now();
    return plan;
}

LevelPlan ordinaryLevel(const LevelStyle& style) {
    Canvas canvas(kOrdinaryWidth, kOrdinaryHeight);
    RouteBuilder route;
    Random rnd(uint32_t(style.level));
    std::vector<PlacedSegment> placed;
    Build b{canvas, route, style, rnd, placed};

    // The level's own features, the checkpoint halfway, three gold pots.
    std::vector<SegmentAsk> asks = featuresOf(style);
    if (style.underwater)
        for (int code : kWaterFlyers) {
            SegmentAsk a;
            a.kind = Segment::FlyOver;
            a.variant = code;
            asks.push_back(a);
        }
    int pots = 0;
    for (const SegmentAsk& a : asks) pots += a.kind == Segment::PotClimb;
    for (; pots < 3; ++pots) {
        SegmentAsk a;
        a.kind = Segment::PotShelf;
        asks.push_back(a);
    }
    for (size_t i = asks.size(); i > 1; --i) std::swap(asks[i - 1], asks[size_t(rnd.next(int(i)))]);
    SegmentAsk checkpoint;
    checkpoint.kind = Segment::Checkpoint;
    asks.insert(asks.begin() + long(asks.size() / 2), checkpoint);
    // A run with cones before each throw.
    for (size_t i = 0; i < asks.size(); ++i)
        if (asks[i].kind == Segment::ConeShot) {
            SegmentAsk cones;
            cones.kind = Segment::Run;
            cones.size = 12;
            cones.cones = true;
            asks.insert(asks.begin() + long(i), cones);
            ++i;
        }

    Composer c(b);
    c.at = paintStart(b, kStartCol, kFirstPost, kLowestGround);
    for (size_t i = 0; i < asks.size(); ++i) {
        // Filler between the features while the room left allows.
        int needed = 0;
        for (size_t k = i; k < asks.size(); ++k) needed += c.cost(asks[k]);
        const int room = goalPostLimit(style, kLowestGround) - c.at.post - needed;
        const int share = room / int(asks.size() - i + 1);
        for (int used = 0; used < share;) {
            const SegmentAsk f = filler(style, rnd, c.at.ground);
            const int w = c.cost(f);
            if (used + w > share) break;
            c.paint(f);
            used += w;
        }
        c.paint(asks[i]);
    }
    // Fill up to the goal.
    for (;;) {
        const SegmentAsk f = filler(style, rnd, c.at.ground);
        if (c.at.post + c.cost(f) > goalPostLimit(style, kLowestGround)) break;
        c.paint(f);
    }
    if (level::isGuardianLevel(style.level))
        paintGuardianGoal(b, c.at);
    else
        paintGoal(b, c.at);
    if (style.underwater) drawWater(canvas);
    return finish(style.level, b);
}

// The towers: level 64 climbs from the floor, level 15 from the plank its
// first try lands on (row 42); both end on the walkway at the top.
LevelPlan towerLevel(const LevelStyle& style) {
    Canvas canvas(kTowerWidth, kTowerHeight);
    RouteBuilder route;
    Random rnd(uint32_t(style.level));
    std::vector<PlacedSegment> placed;
    Build b{canvas, route, style, rnd, placed};
    paintTowerFrame(b);
    const bool fromFloor = style.level == 64;
    const int fromRow = fromFloor ? kTowerHeight - 2 : 42;
    // The start marker is placed on the 18-row base and the tower shift
    // leaves the player alone: row 15 stands him on the tower's floor. (On
    // level 15 the first try ignores the marker.)
    canvas.info(3, kTowerStartRow, tile::kStart);
    const std::vector<int> pots = fromFloor ? std::vector<int>{171, 111, 51} : std::vector<int>{36, 27, 21};
    // Birds (and in the last world bumblebees) away from the climbing wall.
    for (int row = fromRow - 10; row > 20; row -= 14)
        canvas.info(24 + rnd.next(12), row, fromFloor && rnd.next(2) ? tile::kBumblebee : tile::kBird);
    paintTowerClimb(b, fromRow, 18, pots, fromFloor ? 120 : 33);
    paintTowerTop(b, style.level);
    return finish(style.level, b);
}

}  // namespace

LevelPlan planLevel(int level) {
    const LevelStyle style = styleFor(std::clamp(level, 1, level::kLastLevel));
    return level::isTowerLevel(style.level) ? towerLevel(style) : ordinaryLevel(style);
}

}  // namespace design
