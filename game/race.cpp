/*
 * Sets up races, runs them frame by frame and ends them. A car in the race is linked in
 * racing_cars and active_objects, a waiting one in parked_cars and idle_objects, and it changes
 * both lists together, so that simulation and drawing cover the same cars. set_up_race fills the
 * lists and queues a message whose callback, start_race, starts the clocks. From then on
 * race_frame runs checks, controls, physics and drawing in that order, and hands over to end_race
 * once the race is decided and the players have settled. Menus run between suspend_race and
 * resume_race.
 */
#include "game/race.h"

#include <cstdio>
#include <cstdlib>

#include "dl2/check.h"
#include "dl2/fix_maths.h"
#include "game/camera.h"
#include "game/car.h"
#include "game/console.h"
#include "game/hogs.h"
#include "game/key_press.h"
#include "game/messages.h"
#include "game/palette.h"
#include "game/placings.h"
#include "game/screen.h"
#include "game/sound.h"
#include "game/startup.h"
#include "game/view.h"
#include "gui/global_menus.h"
#include "gui/prefs.h"
#include "levels/level.h"
#include "levels/loading_banner.h"
#include "levels/relief.h"

ObjectList active_objects;
ObjectList idle_objects;
CarList racing_cars;
CarList parked_cars;
HogList hogs;

HumanCarNode* player1_car = nullptr;
HumanCarNode* player2_car = nullptr;

bool two_player_mode = false;
int humans_still_racing = 0;
bool race_over = false;
int frame_counter = 0;
int time_shift = 2;

namespace {

const int computer_cars = 20;
const int hog_count = 5;
// A car within this of a hog (sum of |dx|, |dy| and |dz|) runs it over.
const fix hog_hit_distance = fix(25);
const int hog_skid_frames = 15000;
const int hog_skid_colour = 5;
const fix results_speed = fix(1);

// The position check visits one car every fourth frame, in turn.
int position_check_turn = 0;

// Edge-triggered keys: each acts once per press.
bool space_flag, f1_flag, f2_flag, f9_flag, p_flag, insert_flag;

int effect_volume() { return perm_volume * 255 / 128; }

bool is_racing(const CarNode* car) { return car && car->lptr_owner == &racing_cars; }

void park(CarNode* car)
{
    car->insert_at_begin(&parked_cars);
    car->insert_at_begin(&idle_objects);
}

void to_front_of_race(CarNode* car)
{
    car->insert_at_begin(&racing_cars);
    car->insert_at_begin(&active_objects);
}

void check_one_position()
{
    // Place max(k, 1) counted from 1: the first car has two turns a cycle,
    // and one turn of the cycle is empty.
    int place = position_check_turn < 1 ? 1 : position_check_turn;
    // With three cars, turns 0 to 4 pick cars 1, 1, 2, 3 and none; the last resets the turn.
    CarNode* car = racing_cars.begin();
    for (int i = 1; car && i < place; i++) car = car->next();
    if (car) {
        car->check_position();
        position_check_turn++;
    } else {
        position_check_turn = 0;
    }
}

bool race_is_over()
{
    if (humans_still_racing == 0) return true;
    if (!two_player_mode || humans_still_racing != 1) return false;
    // With one of two players home, the race goes on only until the other's race_time() exceeds
    // the finisher's.
    CarNode* still = player1_car->finished ? player2_car : player1_car;
    CarNode* done = still == player1_car ? player2_car : player1_car;
    return still->race_time() > done->race_time();
}

// A parked car is not simulated, so the speed it had when it was parked
// would hold the results up for ever; only cars in the race count.
bool players_settled()
{
    for (HumanCarNode* p : {player1_car, player2_car}) {
        if (is_racing(p) && p->speed >= results_speed) return false;
        // Asked of a parked player too: a player key still down holds the results back.
        if (p->keys_held()) return false;
    }
    return true;
}

void end_race()
{
    // A two-player race can end with one human still out; the loop below needs the count at 0 to
    // start.
    humans_still_racing = 0;
    race_over = true;
    suspend_race();
    show_placings(racing_cars);
    // Only a new race (from a menu, or F1 or F2) sets humans racing again.
    while (humans_still_racing == 0) run_main_menu();
    resume_race();
}

void hog_hits()
{
    for (CarNode* car = racing_cars.begin(); car; car = car->next()) {
        for (HogNode* hog = hogs.begin(); hog; hog = hog->next()) {
            if (hog->splat_counter != 0) continue;
            FixVector3 d = car->position - hog->point;
            fix dist = (d.x < 0 ? -d.x : d.x) + (d.y < 0 ? -d.y : d.y) + (d.z < 0 ? -d.z : d.z);
            // Offsets of 10, -8 and 4 add up to 22 and hit; 15, 10 and 0 make exactly 25 and miss.
            if (!(dist < hog_hit_distance)) continue;
            if (sound_on) play_sample_safe(sample_splat, effect_volume(), 128, 800 + std::rand() % 100, 0);
            hog->splat();
            car->hogs_splatted++;
            for (Axle& axle : car->axles)
                for (Wheel& w : axle.wheels) {
                    w.skid_countdown = hog_skid_frames;
                    w.skid_colour = hog_skid_colour;
                }
        }
    }
}

void run_physics()
{
    // The default time_shift of 2 gives 8 steps a frame; the digit keys in pause_game() set 0 to
    // 9, for 2 to 1024 steps.
    int sub_steps = 1 << (time_shift + 1);
    for (int i = 0; i < sub_steps; i++) {
        debug_bar_1(63, 0, 0);
        // Each phase covers all racing cars before the next begins, so car_to_car() sees their
        // wheels placed for the same moment.
        for (CarNode* car = racing_cars.begin(); car; car = car->next()) car->place_wheels();
        debug_bar_1(0, 63, 0);
        racing_cars.car_to_car();
        debug_bar_1(0, 0, 63);
        for (CarNode* car = racing_cars.begin(); car; car = car->next()) car->physics_step();
        debug_bar_1(0, 0, 0);
    }
}

void follow_players()
{
    if (is_racing(player2_car)) {
        if (player1_car->finished)
            update_view(player2_car, nullptr);
        else if (player2_car->finished)
            update_view(player1_car, nullptr);
        else
            update_view(player1_car, player2_car);
    } else {
        update_view(player1_car, nullptr);
    }
}

void show_map()
{
    // Kept because the map is drawn with the view at the corner; the position is put back at the
    // end.
    int kept_x = view_x, kept_y = view_y;
    ScreenScoll::set_position(fix(0), fix(0));
    clear_bitmap(screen);
    int w = work_bitmap->w, h = work_bitmap->h;
    stretch_blit(work_bitmap, screen, 0, 0, w, h, 0, 0, SCREEN_W, SCREEN_W / 2);
    int cx = (int)(fixtof(player1_car->screen_pos.x) * SCREEN_W / w);
    // The map is twice as wide as high, 640 by 320 on a 640 screen, so a car halfway down gets y
    // 160.
    int cy = (int)(fixtof(player1_car->screen_pos.y) * (SCREEN_W / 2) / h);
    circle(screen, cx, cy, 10, 4);
    wait_key_up(KEY_F7);
    ScreenScoll::set_position(fix(kept_x), fix(kept_y));
    blit(background_bitmap, screen, 0, 0, 0, 0, picture_w, picture_h);
}

void next_screen_mode()
{
    if (SCREEN_W == 640)
        select_mode_800x600();
    else if (SCREEN_W == 800)
        select_mode_1280x1024();
    else
        select_mode_640x480();
    blit(work_bitmap, screen, 0, 0, 0, 0, picture_w, picture_h);
}

void save_screenshot()
{
    char name[32];
    // Takes the lowest free number, so a deleted picture's number is used again.
    for (int n = 1;; n++) {
        std::snprintf(name, sizeof name, "pic%03d.pcx", n);
        if (!plat_file_exists(name)) break;
    }
    plat_save_bitmap(name, screen, game_palette);
    char text[64];
    std::snprintf(text, sizeof text, "Dumped graphic to '%s'", name);
    add_message(String(text));
}

void pause_game()
{
    static const int digit_keys[10] = {KEY_0, KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9};
    racing_cars.stop_engines();
    // The press that paused must be released first, or the loop below would end at once.
    wait_key_up(KEY_P);
    while (!dos_key(KEY_P) && !dos_key(KEY_S) && !dos_key(KEY_ESC)) {
        for (int d = 0; d < 10; d++)
            if (dos_key(digit_keys[d])) time_shift = d;
        plat_idle();
    }
    // Esc leaves without a picture and, if still held, opens the main menu in the next
    // race_frame().
    if (!dos_key(KEY_ESC) && !dos_key(KEY_P)) save_screenshot();
    racing_cars.start_engines();
}

// An exit hook. The lists would delete their cars and hogs after the
// library has shut down, when their bitmaps can no longer be freed. Inside
// exit a failed list check would call exit again, so nothing here checks:
// when any list's links disagree, every race object is left to the end of
// the process.
void free_race_objects()
{
    // Deleting a car or hog also unlinks it from its object list through ~ObjectNode, so the
    // object lists have to agree as well.
    if (racing_cars.links_agree() && parked_cars.links_agree() && hogs.links_agree() &&
        active_objects.links_agree() && idle_objects.links_agree()) {
        racing_cars.delete_all_unchecked();
        parked_cars.delete_all_unchecked();
        hogs.delete_all_unchecked();
    }
    // Emptied either way, so the list destructors that run later find nothing to delete.
    racing_cars.forget_all();
    parked_cars.forget_all();
    hogs.forget_all();
    active_objects.forget_all();
    idle_objects.forget_all();
    player1_car = player2_car = nullptr;
}

void open_main_menu()
{
    suspend_race();
    run_main_menu();
    resume_race();
}

}  // namespace

CarNode* first_computer_car(CarList& list)
{
    for (CarNode* car = list.begin(); car; car = car->next())
        if (!car->is_human) return car;
    return nullptr;
}

void assign_player_keys()
{
    if (player1_car) player1_car->use_player1_keys();
    if (player2_car) player2_car->use_player2_keys();
}

void set_up_race()
{
    for (HogNode* hog = hogs.begin(); hog; hog = hog->next()) hog->reset();

    // The last racing car ends up first among the parked ones.
    while (CarNode* car = racing_cars.begin()) park(car);
    parked_cars.stop_engines();

    if (player1_car && player2_car) {
        if (two_player_mode) {
            humans_still_racing = 2;
            to_front_of_race(player2_car);
            to_front_of_race(player1_car);
        } else {
            humans_still_racing = 1;
            to_front_of_race(player1_car);
            park(player2_car);
        }
        clear_messages();
        add_message(current_level->name);
        // The clocks start with this callback, not here. The new-game functions clear these
        // messages and queue their own, with start_race again.
        add_message_with_callback(String("Go!"), start_race);
    }

    if (!parked_cars.is_empty()) {
        int sanity_check = 0;
        // The players count towards the total: with 6 cars and one player, 5 computer cars join.
        // The number must not exceed the players plus the 20 computer cars.
        while (racing_cars.size() < perm_number_of_cars) {
            CHECK(++sanity_check < 100);
            CarNode* car = first_computer_car(parked_cars);
            if (!car) continue;
            car->insert_at_end(&racing_cars);
            car->insert_at_end(&active_objects);
        }
    }

    // Grid order: the computer cars as taken, then player 2, then player 1.
    if (is_racing(player2_car)) player2_car->insert_at_end(&racing_cars);
    if (is_racing(player1_car)) player1_car->insert_at_end(&racing_cars);

    int index = 0;
    // Index 0 goes to the first computer car and the highest to player 1, so the order above has
    // to be final.
    for (CarNode* car = racing_cars.begin(); car; car = car->next()) car->place_on_grid(index++);

    racing_cars.start_engines();
    assign_player_keys();
    race_over = false;
}

int xx_new_One_Player_Game()
{
    time_shift = 2;
    // Set first, because set_up_race() reads it to decide who races.
    two_player_mode = false;
    set_up_race();
    clear_messages();
    add_message(String("New One Player Game"));
    add_message_with_callback(String("GO!"), start_race);
    return -999;
}

int xx_new_Two_Player_Game()
{
    two_player_mode = true;
    set_up_race();
    clear_messages();
    add_message(String("New Two Player Game"));
    add_message_with_callback(String("GO!"), start_race);
    return -999;
}

void start_race()
{
    for (CarList* list : {&racing_cars, &parked_cars})
        for (CarNode* car = list->begin(); car; car = car->next()) {
            car->racing = true;
            car->start_frame = car->lap_start_frame = frame_counter;
        }
    if (sound_on) play_sample_safe(sample_warning, effect_volume(), 128, 500, 0);
}

void suspend_race()
{
    clip_to_virtual_screen(screen);
    clip_to_virtual_screen(work_bitmap);
    racing_cars.stop_engines();
    clear_keybuf();
    // Otherwise the Esc that opened the menu would still be down inside it.
    wait_key_up(KEY_ESC);
}

void resume_race()
{
    // An Esc still down on return would make race_frame() open the menu again.
    wait_key_up(KEY_ESC);
    clear_keybuf();
    clip_to_virtual_screen(screen);
    clip_to_virtual_screen(work_bitmap);
    // Both bitmaps are repainted from the background, which removes what the menus drew.
    blit(background_bitmap, work_bitmap, 0, 0, 0, 0, virtual_x_max, virtual_y_max);
    blit(background_bitmap, screen, 0, 0, 0, 0, virtual_x_max, virtual_y_max);
    racing_cars.start_engines();
    set_game_palette(false, 0, 0, 0);
}

void create_race_objects()
{
    player1_car = new HumanCarNode(true);
    player2_car = new HumanCarNode(false);
    for (int i = 0; i < computer_cars; i++) {
        AiCarNode* car = new AiCarNode(i % 2 == 1);
        car->insert_at_end(&parked_cars);
        car->insert_at_end(&idle_objects);
    }
    player1_car->use_player1_keys();
    player2_car->use_player2_keys();
    for (int i = 0; i < hog_count; i++) {
        HogNode* hog = new HogNode();
        // Hogs are active from the start and stay so here; only cars move between the object
        // lists.
        hog->insert_at_end(&active_objects);
        hog->insert_at_end(&hogs);
    }
}

void start_game()
{
    set_game_palette(false, 0, 0, 0);
    console.write("Welcome to the game...\n");
    banner_line1 = "P L E A S E    W A I T . . .";
    banner_line2 = "";
    create_race_objects();
    // Registered after the static lists were built, so it runs before their destructors.
    std::atexit(free_race_objects);
    load_sounds();
    // The first race is set up inside the CHECK argument, so the macro must evaluate it in every
    // build.
    CHECK(xx_new_One_Player_Game() != 0);
    // Replaces the messages just queued; the last one must again carry start_race, or the race
    // would not start.
    clear_messages();
    add_message(String("K e s t r i x   I I"));
    add_message_with_callback(String("by Tobin Marsh"), start_race);
    position_check_turn = 0;
    frame_counter = 0;
}

void update_depth_keys()
{
    for (CarNode* car = racing_cars.begin(); car; car = car->next())
        car->depth = depth_key(car->position);
    for (HogNode* hog = hogs.begin(); hog; hog = hog->next()) {
        // Up to a count of 17 the hog sorts by its place on the relief; later the large key
        // carries it towards the end of the drawing order, in front of the cars.
        if (hog->splat_counter <= 17)
            hog->depth = depth_key(hog->y, relief_height(hog->x, hog->y));
        else
            hog->depth = fix(9999);
    }
    // Runs after drawing, so the new order shows in the next frame.
    sort_objects_by_depth(active_objects);
}

void handle_special_keys()
{
    // No flag needed: show_map() waits until F7 is up.
    if (dos_key(KEY_F7)) show_map();
    if (key_once(KEY_F9, f9_flag)) next_screen_mode();
    if (key_once(KEY_P, p_flag)) pause_game();
    if (dos_key(KEY_INSERT)) {
        if (!insert_flag && dos_key(KEY_F11)) {
            insert_flag = true;
            timing_bars = timing_bars == 0 ? 1 : 0;
        }
    } else {
        insert_flag = false;
    }
}

void race_frame()
{
    if (key_once(KEY_SPACE, space_flag))
        console.write("two_player_mode = ").write(two_player_mode ? 1 : 0).write("\n")
            .write("humans_still_racing = ").write(humans_still_racing).write("\n");

    frame_counter++;
    debug_bar_1(0, 0, 0);

    if (frame_counter % 4 == 0) check_one_position();

    // Comes before the controls and physics; when end_race() returns, a new race is set up and the
    // rest of the frame runs on it.
    if (!race_over && race_is_over() && players_settled()) end_race();

    hog_hits();

    for (CarNode* car = racing_cars.begin(); car; car = car->next()) {
        car->check_checkpoint();
        car->set_controls();
    }

    FixVector3 listener = player1_car->position;
    if (is_racing(player2_car)) {
        const FixVector3& a = player1_car->position;
        const FixVector3& b = player2_car->position;
        listener = FixVector3((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
    }
    racing_cars.update_engine_sound(listener);

    run_physics();

    for (HogNode* hog = hogs.begin(); hog; hog = hog->next()) hog->move();

    debug_bar_1(63, 63, 63);
    for (CarNode* car = racing_cars.begin(); car; car = car->next()) car->render_sprite();
    debug_bar_1(63, 0, 0);

    // Shadows of all active objects and the markers come first, so that none covers an object.
    for (ObjectNode* o = active_objects.begin(); o; o = o->next()) o->draw_shadow();
    for (CarNode* car = racing_cars.begin(); car; car = car->next())
        if (!car->finished) car->draw_checkpoint_marker();
    for (ObjectNode* o = active_objects.begin(); o; o = o->next()) o->draw();

    update_depth_keys();
    show_messages();
    follow_players();

    if (dos_key(KEY_ESC)) open_main_menu();

    player1_car->update_sounds();
    if (is_racing(player2_car)) player2_car->update_sounds();

    // The keys restart at any moment, also mid-race; drawing is done, so the new grid first shows
    // in the next frame.
    if (key_once(KEY_F1, f1_flag)) {
        xx_new_One_Player_Game();
        console.write("\n[f1]\n");
    }
    if (key_once(KEY_F2, f2_flag)) {
        xx_new_Two_Player_Game();
        console.write("\n[f2]\n");
    }

    handle_special_keys();
}
