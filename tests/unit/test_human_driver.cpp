// A human player's five keys: the flags they give, the keys that hold up the
// results, and which options each player's car reads.
#include "support/test_race_fixture.h"

namespace {

class HumanDriver : public RaceTest {
protected:
    void SetUp() override
    {
        RaceTest::SetUp();
        for (int i = 0; i < 10; i++) saved[i] = *options[i];
    }

    void TearDown() override
    {
        for (int i = 0; i < 10; i++) *options[i] = saved[i];
        assign_player_keys();
        release_all_keys();
    }

    static std::vector<bool> flags(const CarNode* c)
    {
        return {c->left, c->right, c->forward, c->reverse, c->full_throttle};
    }

    int* const options[10] = {&key_1_forwards_a, &key_1_forwards_b, &key_1_reverse, &key_1_left, &key_1_right,
                              &key_2_forwards_a, &key_2_forwards_b, &key_2_reverse, &key_2_left, &key_2_right};
    int saved[10];
};

TEST_F(HumanDriver, TheOptionsStartAtTheDefaultKeys)
{
    // Caps Lock, Left Shift, Tab, X, C; comma, full stop, cursor up, left, down.
    const int defaults[10] = {58, 42, 15, 45, 46, 51, 52, 72, 75, 80};
    for (int i = 0; i < 10; i++) EXPECT_EQ(saved[i], defaults[i]) << i;
}

TEST_F(HumanDriver, KeysGiveTheFiveFlags)
{
    struct Case {
        const char* what;
        std::vector<int> held;  // 0 forwards a, 1 forwards b, 2 reverse, 3 left, 4 right
        std::vector<bool> flags;  // left, right, forward, reverse, full throttle
        bool keys_held;
    } cases[] = {
        {"nothing", {}, {false, false, false, false, false}, false},
        {"first accelerator", {0}, {false, false, true, false, false}, true},
        {"second accelerator", {1}, {false, false, true, false, false}, true},
        {"both accelerators", {0, 1}, {false, false, false, false, true}, true},
        {"left and right", {3, 4}, {true, true, false, false, false}, true},
        {"reverse with an accelerator", {2, 0}, {false, false, true, true, false}, true},
        {"reverse alone does not hold the results", {2}, {false, false, false, true, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int player = 0; player < 2; player++) {
            HumanCarNode* me = player == 0 ? player1_car : player2_car;
            HumanCarNode* other = player == 0 ? player2_car : player1_car;
            release_all_keys();
            for (int k : c.held) hold_key(*options[5 * player + k]);
            me->set_controls();
            other->set_controls();
            EXPECT_EQ(flags(me), c.flags) << "player " << player + 1;
            EXPECT_EQ(me->keys_held(), c.keys_held) << "player " << player + 1;
            // The default keys of the two players are all different.
            EXPECT_EQ(flags(other), std::vector<bool>(5, false)) << "player " << player + 1;
        }
    }
}

TEST_F(HumanDriver, AChangedOptionActsOnceTheKeysAreAssigned)
{
    key_1_left = KEY_A;
    hold_key(KEY_A);
    player1_car->set_controls();
    EXPECT_FALSE(player1_car->left);
    assign_player_keys();
    player1_car->set_controls();
    EXPECT_TRUE(player1_car->left);

    // One key for both accelerators: only full throttle can be reached.
    key_1_forwards_b = key_1_forwards_a;
    assign_player_keys();
    hold_key(key_1_forwards_a);
    player1_car->set_controls();
    EXPECT_FALSE(player1_car->forward);
    EXPECT_TRUE(player1_car->full_throttle);

    // A key given to both players drives both cars.
    key_2_right = key_1_right;
    assign_player_keys();
    release_all_keys();
    hold_key(key_1_right);
    player1_car->set_controls();
    player2_car->set_controls();
    EXPECT_TRUE(player1_car->right);
    EXPECT_TRUE(player2_car->right);
}

TEST_F(HumanDriver, ACodeOutsideTheKeyTableIsNeverHeld)
{
    for (int code : {-1, 128, 255, 100000}) {
        SCOPED_TRACE(code);
        for (int i = 0; i < 5; i++) *options[i] = code;
        assign_player_keys();
        for (int i = 0; i < __allegro_KEY_MAX; i++) key[i] = 1;
        player1_car->set_controls();
        EXPECT_EQ(flags(player1_car), std::vector<bool>(5, false));
        EXPECT_FALSE(player1_car->keys_held());
        release_all_keys();
    }
}

}  // namespace
