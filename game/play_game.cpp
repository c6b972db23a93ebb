// The game itself: the first race, then the frame loop for ever.
#include "game/race.h"
#include "game/sound.h"

namespace {

// Each car list owns the engine loop of its computer cars, loaded when the
// lists are made, before main(): the file must be there even without sound.
struct CarListEngines {
    CarListEngines()
    {
        plat_early_init();
        racing_cars.engine_sample = load_sample_in_path("engine.wav", sound_path);
        racing_cars.last_distance = 0;
        parked_cars.engine_sample = load_sample_in_path("engine.wav", sound_path);
        parked_cars.last_distance = 0;
    }
} car_list_engines;

}  // namespace

void play_game()
{
    start_game();
    for (;;) race_frame();
}
