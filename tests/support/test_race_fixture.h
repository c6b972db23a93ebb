// A headless race: the shipped levels built over a memory screen, the real
// twenty-two cars and five hogs (made once for the whole test program, as
// the game makes them once), and helpers that run frames of the race loop.
#ifndef KESTRIX_TESTS_TEST_RACE_FIXTURE_H
#define KESTRIX_TESTS_TEST_RACE_FIXTURE_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "game/camera.h"
#include "game/car.h"
#include "game/console.h"
#include "game/hogs.h"
#include "game/level_build.h"
#include "game/messages.h"
#include "game/race.h"
#include "game/screen.h"
#include "game/sound.h"
#include "gui/global_menus.h"
#include "gui/prefs.h"
#include "levels/level.h"
#include "levels/relief.h"
#include "levels/track.h"
#include "renderer/carpal.h"
#include "renderer/sprite_table.h"
#include "support/fake_screen.h"
#include "support/level_fixture.h"
#include "support/saved_value.h"

// The shipped level bank, read once from the source tree.
inline LevelList& shipped_levels()
{
    static LevelList* bank = nullptr;
    if (!bank) {
        bank = new LevelList();
        std::string text;
        if (std::FILE* f = std::fopen(TEST_SOURCE_DIR "/../data/demo.set", "rb")) {
            int c;
            while ((c = std::fgetc(f)) != EOF) text += (char)c;
            std::fclose(f);
        }
        bank->read(read_list_text(text, "demo.set"));
    }
    return *bank;
}

inline LevelNode* shipped_level(int n)
{
    LevelNode* l = shipped_levels().begin();
    for (int i = 0; l && i < n; i++) l = l->next();
    return l;
}

inline int shipped_level_count() { return shipped_levels().size(); }

// Keys as the keyboard handler leaves them in the library's table.
inline void hold_key(int scancode, bool down = true)
{
    for (const int* k = dos_key_to_al4(scancode); *k >= 0; k++) key[*k] = down ? 1 : 0;
}

inline void release_all_keys()
{
    for (int i = 0; i < __allegro_KEY_MAX; i++) key[i] = 0;
}

inline std::vector<CarNode*> cars_of(const CarList& list)
{
    std::vector<CarNode*> v;
    for (CarNode* c = list.begin(); c; c = c->next()) v.push_back(c);
    return v;
}

// A track of its own: `count` nodes on a circle, checkpoints where asked.
class OwnTrack {
public:
    OwnTrack(int count, std::vector<int> checkpoints) : saved(tracks)
    {
        for (int i = 0; i < count; i++) {
            TrackNode* n = new TrackNode();
            double a = 6.283185307179586 * i / count;
            n->x = fix(1000 + 600 * std::cos(a));
            n->y = fix(1000 + 600 * std::sin(a));
            n->checkpoint = false;
            n->index = i;
            n->append_to(&list);
        }
        for (int c : checkpoints) at(c)->checkpoint = true;
        tracks = &list;
    }
    ~OwnTrack() { tracks = saved; }
    TrackNode* at(int i)
    {
        TrackNode* n = list.begin();
        while (i-- > 0) n = n->next();
        return n;
    }

private:
    TrackList list;
    TrackList* saved;
};

class RaceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char cwd[4096];
        old_cwd = getcwd(cwd, sizeof cwd) ? cwd : ".";
        // The samples, data.dat, palettes and car images, as the game finds them.
        ASSERT_EQ(chdir(KESTRIX_RUN_DIR), 0);
        fake = new FakeScreen(640, 480, 2048, 1024);
        saved_globals.emplace();
        virtual_x_max = 2048;
        virtual_y_max = 1024;
        world_w = 2048;
        world_h = 2048;
        shadow_pattern = create_bitmap(2, 2);
        clear_to_color(shadow_pattern, 0);
        putpixel(shadow_pattern, 0, 0, 1);
        putpixel(shadow_pattern, 1, 1, 1);
        plat_text_mode(-4);
        // The game's data, loaded once; other tests point these globals
        // elsewhere, so they are set again for every suite.
        static DATAFILE* data = nullptr;
        if (!data) data = plat_load_datafile("data\\data.dat");
        ASSERT_NE(data, nullptr);
        datafile = data;
        gui_font = (FONT*)datafile[0].dat;
        default_palette = (RGB*)datafile[1].dat;
        load_car_palette();
        // The car images from the cache file, as the game starts; the table
        // is given back empty afterwards, as other tests expect it.
        saved_sprites.assign(table_sprites, table_sprites + r_index_length);
        load_table_sprites();
        init_relief();
        sound_on = false;
        perm_number_of_cars = 3;
        use_level(0);
        if (!player1_car) create_race_objects();
    }

    static void TearDownTestSuite()
    {
        // Park everything, so nothing of a race runs outside these tests.
        while (CarNode* c = racing_cars.begin()) {
            c->insert_at_begin(&parked_cars);
            c->insert_at_begin(&idle_objects);
        }
        clear_messages();
        release_all_keys();
        tracks = nullptr;
        hills = nullptr;
        current_level = nullptr;
        free_relief();
        destroy_bitmap(shadow_pattern);
        delete fake;
        fake = nullptr;
        saved_globals.reset();
        for (int i = 0; i < r_index_length; i++) {
            if (table_sprites[i] && table_sprites[i] != saved_sprites[i]) destroy_rle_sprite(table_sprites[i]);
            table_sprites[i] = saved_sprites[i];
        }
        frame_counter = 0;
        time_shift = 2;
        perm_number_of_cars = 3;
        two_player_mode = false;
        if (chdir(old_cwd.c_str()) != 0) ADD_FAILURE() << "cannot return to " << old_cwd;
    }

    void SetUp() override
    {
        release_all_keys();
        sound_on = false;
        perm_number_of_cars = 3;
        time_shift = 2;
    }

    // Builds the n-th shipped level (and sets up a race on it).
    static void use_level(int n)
    {
        current_level = shipped_level(n);
        ASSERT_NE(current_level, nullptr);
        build_level();
        set_up_race();
    }

    // The global menus, made and filled once for the whole test program
    // as the game does before main() and at start-up.
    static void make_global_menus()
    {
        if (main_menu) return;
        create_global_menus();
        build_menus();
    }

    static void frames(int n)
    {
        for (int i = 0; i < n; i++) race_frame();
    }

    // A new one-player (or two-player) race of `cars` cars, released at once.
    static void released_race(int cars, bool two_players = false)
    {
        perm_number_of_cars = cars;
        if (two_players)
            xx_new_Two_Player_Game();
        else
            xx_new_One_Player_Game();
        clear_messages();
        start_race();
    }

    // The same race from the same state whatever ran before: the random
    // sequence, the clock's parity and every car's wheels and springs.
    static void repeatable_race(int cars, unsigned seed)
    {
        std::srand(seed);
        frame_counter = 1000;
        perm_number_of_cars = cars;
        xx_new_One_Player_Game();
        int index = 0;
        for (CarNode* c = racing_cars.begin(); c; c = c->next()) {
            set_up_car_body(*c);
            c->engine_rev = fix(0);
            c->place_on_grid(index++);
        }
        clear_messages();
        start_race();
    }

    // What the suite points elsewhere, put back as it ends.
    struct SavedGlobals {
        SavedValue<BITMAP*> saved_shadow_pattern{shadow_pattern};
        SavedValue<DATAFILE*> saved_datafile{datafile};
        SavedValue<FONT*> saved_font{gui_font};
        SavedValue<RGB*> saved_default_palette{default_palette};
    };

    static std::string old_cwd;
    static std::vector<RLE_SPRITE*> saved_sprites;
    static FakeScreen* fake;
    static std::optional<SavedGlobals> saved_globals;
};

inline std::string RaceTest::old_cwd;
inline std::vector<RLE_SPRITE*> RaceTest::saved_sprites;
inline FakeScreen* RaceTest::fake = nullptr;
inline std::optional<RaceTest::SavedGlobals> RaceTest::saved_globals;

#endif
