// The cars' sounds: each human car's own engine loop and thumps, and one
// engine loop per car list standing for all its computer cars.
#include <climits>
#include <cstdlib>

#include "dl2/car.h"
#include "dl2/fix_maths.h"
#include "game/car.h"
#include "game/race.h"
#include "game/sound.h"
#include "gui/prefs.h"

namespace {

// The pitch base of a car's engine from the faster spinning axle.
int engine_pitch_base(const CarNode& car, int* whole)
{
    int32_t s0 = std::abs(car.axles[0].spin.v);
    int32_t s1 = std::abs(car.axles[1].spin.v);
    int32_t s = s0 > s1 ? s0 : s1;
    // 150 * spin in 16.16, whole part; 64 bits so no spin can wrap it.
    int p = (int)(((int64_t)150 * s) >> 16);
    *whole = p;
    return p < 100 ? 100 : (p > 300 ? 300 : p);
}

int32_t raw_abs_difference(const fix& a, const fix& b)
{
    // Positions lie within the world, so the difference cannot wrap.
    int32_t d = a.v - b.v;
    return d < 0 ? -d : d;
}

}  // namespace

void CarNode::update_sounds()
{
    if (!sound_on || !with_sounds) return;

    if (impact_volume != 0 && frame_counter - last_thump_frame > 25) {
        last_thump_frame = frame_counter;
        play_sample_safe(sample_thump2, perm_volume * impact_volume / 128, 128, 700 + std::rand() % 127, 0);
    }
    // Impacts within 25 frames of a thump are dropped, not saved up.
    impact_volume = 0;

    if (frame_counter % 4 != 0) return;

    int q;
    int p = engine_pitch_base(*this, &q);
    int v = q / 2;
    v = v < 50 ? 50 : (v > 150 ? 150 : v);

    const fix half = fix::raw(0x8000);
    const fix top = fix(10);
    engine_rev = full_throttle ? fix::raw(engine_rev.v + half.v) : fix::raw(engine_rev.v - half.v);
    if (engine_rev < fix(0)) engine_rev = fix(0);
    if (engine_rev > top) engine_rev = top;

    int r = engine_rev.v >> 16;
    adjust_sample_safe(engine_sample, perm_volume * (v + r) / 128, 128, 16 * (p + r), 1);

    axles[0].skid_amount = fix(0);
    axles[1].skid_amount = fix(0);
}

namespace {

// Silent until the next engine update gives it volume and pitch. A loop
// still playing (a race set up from within a race) is restarted, not
// doubled: a second voice would drone on at its last pitch.
void start_loop(SAMPLE* s)
{
    if (!sound_on) return;
    stop_sample_safe(s);
    play_sample_safe(s, 0, 0, 0, 1);
}

}  // namespace

void CarNode::start_engine()
{
    start_loop(engine_sample);
}

void CarNode::stop_engine()
{
    stop_sample_safe(engine_sample);
}

void CarList::start_engines()
{
    for (CarNode* car = begin(); car; car = car->next()) car->start_engine();
    start_loop(engine_sample);
    last_distance = 0;
}

void CarList::stop_engines()
{
    for (CarNode* car = begin(); car; car = car->next()) car->stop_engine();
    stop_sample_safe(engine_sample);
}

void CarList::update_engine_sound(const FixVector3& listener)
{
    if (!sound_on) return;

    int n = 0;
    int pitch_sum = 0;
    int loudest = 0;
    int nearest = INT_MAX;
    for (CarNode* car = begin(); car; car = car->next()) {
        if (car->is_human) continue;
        n++;
        int whole;
        pitch_sum += engine_pitch_base(*car, &whole);
        // Manhattan distance in whole world units.
        int64_t sum = (int64_t)raw_abs_difference(listener.x, car->position.x) +
                      raw_abs_difference(listener.y, car->position.y) +
                      raw_abs_difference(listener.z, car->position.z);
        int d = (int)(sum >> 16);
        int volume = 128 - d / 10;
        if (volume < 0) volume = 0;
        if (volume > loudest) loudest = volume;
        if (d < nearest) nearest = d;
    }
    int pitch = n > 0 ? pitch_sum / n : 0;

    if (last_distance == 0) last_distance = nearest;
    // Higher while the nearest computer car comes closer, lower as it leaves.
    int64_t bend = ((int64_t)last_distance - nearest) * 10;
    if (bend < -100) bend = -100;
    if (bend > 100) bend = 100;
    last_distance = nearest;

    adjust_sample_safe(engine_sample, loudest * perm_volume / 128, 128, 16 * (pitch + (int)bend), 1);
}
