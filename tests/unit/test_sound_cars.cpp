/*
 * Checks what the cars' engine and thump sounds ask of the sound library, through a driver that
 * records voices instead of sounding them. The fixture installs this driver, fixes the volume and
 * the frame counter, and gathers human and computer cars in a list of its own. A test sets spins,
 * positions or impacts, calls the update methods, and reads the voice of a sample back with
 * playing(). Human cars are heard through their own engine sample, computer cars together through
 * the one sample of the list. Cases that end the program run in a child process.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dl2/car.h"
#include "game/car.h"
#include "game/race.h"
#include "game/sound.h"
#include "game/startup.h"
#include "gui/prefs.h"
#include "platform/plat.h"
#include "support/car_world.h"
#include "support/child_process.h"
#include "support/saved_value.h"
#include "support/scratch_dir.h"
#include "support/sound_recorder.h"

namespace {

// The smallest files the two loaders take.
const std::vector<unsigned char> tiny_wav = {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                             16,  0,   0,   0,   1,  0, 1, 0, 0x11, 0x2B, 0, 0, 0x11, 0x2B, 0, 0,
                                             1,   0,   8,   0,   'd', 'a', 't', 'a', 4, 0, 0, 0, 128, 140, 128, 116};
// Has no voice header at all: BODY follows 8SVX at once. The 16 counts the type, the tag, the
// length and four points.
const std::vector<unsigned char> tiny_iff = {'F', 'O', 'R', 'M', 0, 0, 0, 16, '8', 'S', 'V', 'X',
                                             'B', 'O', 'D', 'Y', 0, 0, 0, 4,  1,   2,   3,   4};

class CarSounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        mkdir("snd", 0755);
        ASSERT_TRUE(write_bytes("snd/engine.wav", tiny_wav));
        ASSERT_TRUE(write_bytes("snd/skid.iff", tiny_iff));

        plat_early_init();
        // install_sound looks its driver id up in the table that digi_drivers returns, so the
        // table has to be exchanged first.
        system_driver->digi_drivers = recorder::drivers;
        ASSERT_EQ(install_sound(recorder::id, MIDI_NONE, nullptr), 0);
        sound_on = true;
        // Scales the volumes expected below: a level of 128 gives 200, a level of 64 gives 100.
        perm_volume = 200;
        // 1000 Hz, so the frequency a voice gets equals the thousandths.
        sample_thump2 = create_sample(8, 0, 1000, 16);
        list_engine = create_sample(8, 0, 1000, 16);
        list.engine_sample = list_engine;
        frame_counter = 1000;
    }
    void TearDown() override
    {
        // The cars go first, and clearing the ends of the list keeps it from pointing at deleted
        // ones.
        for (CarNode* c : cars) delete c;
        list.lptr_begin = list.lptr_end = nullptr;
        // The driver is shut down before the samples are freed, so no voice can still be reading
        // them.
        remove_sound();
        sound_on = false;
        destroy_sample(sample_thump2);
        sample_thump2 = nullptr;
        destroy_sample(list_engine);
    }

    CarNode* human()
    {
        CarNode* c = new HumanCarNode(true);
        // Takes the place of the car's own sample, so that the recorded frequency can be compared
        // directly with the expected pitch.
        c->engine_sample = create_sample(8, 0, 1000, 16);
        engines.push_back(c->engine_sample);
        return add(c);
    }
    CarNode* computer(int x, int y, int z, double spin = 0)
    {
        // Places the car in whole units. spin goes to the rear axle alone, and the front stays as
        // the car was made.
        CarNode* c = add(new AiCarNode(false));
        c->position = FixVector3(fix(x), fix(y), fix(z));
        c->axles[1].spin = fix(spin);
        return c;
    }
    CarNode* add(CarNode* c)
    {
        // Takes the car out of the list it is in before appending it here, so that the methods of
        // this list find it and no node hangs in two lists.
        c->unlink();
        c->insert_at_end(&list);
        cars.push_back(c);
        return c;
    }
    // Engine updates come every fourth frame.
    void engine_updates(CarNode* c, int n)
    {
        for (int i = 0; i < n; i++) {
            // The counter starts at 1000, a multiple of four, and grows by four before each call,
            // so every call is one that updates the engine.
            frame_counter += 4;
            c->update_sounds();
        }
    }

    // A flat world without a track, where the cars can be made.
    CarWorld world;
    ScratchDir scratch{"kestrix-carsound"};
    // After the world, which has started the library.
    SavedValue<_DRIVER_INFO* (*)()> saved_drivers{system_driver->digi_drivers};
    SavedValue<int> saved_volume{perm_volume};
    CarList list;
    SAMPLE* list_engine = nullptr;
    std::vector<CarNode*> cars;
    std::vector<SAMPLE*> engines;
};

TEST_F(CarSounds, EnginesStartSilentAndStopTogether)
{
    CarNode* me = human();
    computer(0, 0, 0);
    // Any nonzero value would do; it only shows that starting sets the distance back to 0.
    list.last_distance = 77;
    list.start_engines();
    Playing own = playing(me->engine_sample), shared = playing(list_engine);
    // The loops run from the start with volume 0, so that later updates only have to adjust a
    // voice that is already there.
    EXPECT_EQ(own.count, 1);
    EXPECT_EQ(own.volume, 0);
    EXPECT_EQ(own.pan, 0);
    EXPECT_EQ(own.frequency, 0);
    EXPECT_TRUE(own.looped);
    EXPECT_EQ(shared.count, 1);
    EXPECT_EQ(shared.volume, 0);
    EXPECT_EQ(shared.frequency, 0);
    EXPECT_TRUE(shared.looped);
    EXPECT_EQ(list.last_distance, 0);

    // A race set up from within a race starts them again: still one loop each.
    list.update_engine_sound(FixVector3(fix(0), fix(0), fix(0)));
    list.start_engines();
    EXPECT_EQ(playing(me->engine_sample).count, 1);
    EXPECT_EQ(playing(list_engine).count, 1);
    // Starting again also takes back the volume that the update just gave the voice.
    EXPECT_EQ(playing(list_engine).volume, 0);

    list.stop_engines();
    EXPECT_EQ(playing(me->engine_sample).count, 0);
    EXPECT_EQ(playing(list_engine).count, 0);
}

TEST_F(CarSounds, WithTheSoundOffNothingStartsButStopStillStops)
{
    CarNode* me = human();
    computer(10, 0, 0);
    sound_on = false;
    list.start_engines();
    // An impact is waiting, so a thump would be heard if the sound were on.
    me->impact_volume = 100;
    me->update_sounds();
    list.update_engine_sound(FixVector3(fix(0), fix(0), fix(0)));
    EXPECT_EQ(playing(me->engine_sample).count, 0);
    EXPECT_EQ(playing(list_engine).count, 0);
    EXPECT_EQ(playing(sample_thump2).count, 0);

    // Something left playing from before is still stopped.
    play_sample(me->engine_sample, 1, 128, 1000, 1);
    play_sample(list_engine, 1, 128, 1000, 1);
    // sound_on is still false here; stopping must not depend on it, or a loop begun earlier would
    // go on for good.
    list.stop_engines();
    EXPECT_EQ(playing(me->engine_sample).count, 0);
    EXPECT_EQ(playing(list_engine).count, 0);
}

TEST_F(CarSounds, OwnEngineFollowsSpinAndThrottle)
{
    CarNode* me = human();
    list.start_engines();
    struct Step {
        const char* what;
        double spin;  // of the rear axle; the front stays at 0
        bool full_throttle;
        int updates;
        // With q = 150 * |spin|, the pitch base is q held within 100 to 300 and the volume base is
        // q / 2 held within 50 to 150. The whole part of engine_rev is added to both. Then volume
        // = 200 * sum / 128 and frequency = 16 * sum. For spin 1.5 after two updates: q = 225, so
        // volume is 200 * 113 / 128 = 176 and frequency is 16 * 226 = 3616.
        int volume, frequency;
    } steps[] = {
        // Standing still: pitch base 100, volume base 50, engine_rev 0.
        {"idle", 0, false, 1, 200 * 50 / 128, 1600},
        // q = 150 * 1.5 = 225: pitch 225, volume 112; rev 0.5 then 1.0.
        {"spinning, throttle held 2 updates", 1.5, true, 2, 200 * (112 + 1) / 128, 16 * (225 + 1)},
        {"backwards spin counts the same", -1.5, true, 1, 200 * (112 + 1) / 128, 16 * (225 + 1)},
        // After 20 updates in all, engine_rev stops at 10.
        {"throttle held to the top", -1.5, true, 30, 200 * (112 + 10) / 128, 16 * (225 + 10)},
        // q = 450: both bases at their upper limits.
        {"fast", 3.0, true, 1, 200 * (150 + 10) / 128, 16 * (300 + 10)},
        // q = 60: volume base 30 raised to 50, pitch 60 raised to 100; rev 9.5.
        {"slow, throttle released", 0.4, false, 1, 200 * (50 + 9) / 128, 16 * (100 + 9)},
        {"released long enough: back to idle", 0, false, 30, 200 * 50 / 128, 1600},
    };
    // The steps build on each other: engine_rev rises by 0.5 per update under full throttle and
    // falls by 0.5 without it, so changing one step's updates shifts those after it.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        me->axles[1].spin = fix(s.spin);
        me->full_throttle = s.full_throttle;
        engine_updates(me, s.updates);
        Playing p = playing(me->engine_sample);
        EXPECT_EQ(p.count, 1);
        EXPECT_EQ(p.volume, s.volume);
        EXPECT_EQ(p.frequency, s.frequency);
        EXPECT_EQ(p.pan, 128);
        EXPECT_TRUE(p.looped);
    }
    // From 9.5 it takes 19 updates to reach 0; the others of the last 30 show that it does not go
    // below.
    EXPECT_EQ(me->engine_rev, fix(0));
}

TEST_F(CarSounds, EngineChangesOnlyEveryFourthFrameAndThenClearsTheSkid)
{
    CarNode* me = human();
    list.start_engines();
    me->full_throttle = true;
    me->axles[0].skid_amount = fix(3);
    me->axles[1].skid_amount = fix(2);
    // 1001 is no multiple of four, so pitch, engine_rev and skid amounts all have to stay as they
    // are.
    frame_counter = 1001;
    me->update_sounds();
    EXPECT_EQ(me->engine_rev, fix(0));
    EXPECT_EQ(playing(me->engine_sample).frequency, 0);
    EXPECT_EQ(me->axles[0].skid_amount, fix(3));
    frame_counter = 1004;
    me->update_sounds();
    EXPECT_EQ(me->engine_rev, fix(0.5));
    // engine_rev is 0.5 now, but only its whole part counts, so the pitch is still the idle 16 *
    // 100.
    EXPECT_EQ(playing(me->engine_sample).frequency, 1600);
    // The amounts are cleared only on engine frames, so between two of them they stay available.
    EXPECT_EQ(me->axles[0].skid_amount, fix(0));
    EXPECT_EQ(me->axles[1].skid_amount, fix(0));
}

TEST_F(CarSounds, ComputerCarsDoNotPlayTheirOwnSounds)
{
    CarNode* ai = computer(0, 0, 0, 2.0);
    list.start_engines();
    ai->impact_volume = 128;
    ai->update_sounds();
    EXPECT_EQ(playing(sample_thump2).count, 0);
    // The impact stays in place because update_sounds does nothing with it for a computer car; its
    // engine is heard through the list instead.
    EXPECT_EQ(ai->impact_volume, 128);
}

TEST_F(CarSounds, ThumpsAreMoreThan25FramesApartAndLaterImpactsAreForgotten)
{
    CarNode* me = human();
    // Not an engine frame, which shows that thumps do not wait for every fourth frame.
    frame_counter = 1001;
    me->impact_volume = 64;
    me->update_sounds();
    Playing t = playing(sample_thump2);
    EXPECT_EQ(t.count, 1);
    EXPECT_EQ(t.volume, 200 * 64 / 128);
    EXPECT_EQ(t.pan, 128);
    // The pitch is held to a range and not to one value, so the test does not depend on the exact
    // figure.
    EXPECT_GE(t.frequency, 700);
    EXPECT_LE(t.frequency, 826);
    EXPECT_FALSE(t.looped);
    EXPECT_EQ(me->impact_volume, 0);
    EXPECT_EQ(me->last_thump_frame, 1001);

    struct Impact {
        // The last thump was at 1001: at 1026 the gap is 25 and still too short, at 1027 it is 26
        // and a second one plays. That moves the start of the wait to 1027, so 1030 is too early
        // again.
        int frame, volume, thumps_after;
    } impacts[] = {{1011, 128, 1}, {1026, 128, 1}, {1027, 128, 2}, {1030, 10, 2}};
    for (const Impact& i : impacts) {
        SCOPED_TRACE(i.frame);
        frame_counter = i.frame;
        me->impact_volume = i.volume;
        me->update_sounds();
        // An impact that comes too early is dropped and not saved, or it would sound later without
        // a cause.
        EXPECT_EQ(me->impact_volume, 0);
        EXPECT_EQ(playing(sample_thump2).count, i.thumps_after);
    }
}

TEST_F(CarSounds, ListEngineIsAsLoudAsTheNearestComputerCarAndAveragesTheirPitch)
{
    human()->position = FixVector3(fix(0), fix(0), fix(0));  // on the listener, but not counted
    // The distance is the sum of the absolute offsets, 100 + 150 + 50 = 300. The level is 128 less
    // a tenth of it, here 98. The list plays the mean of the cars' pitches, (300 + 100) / 2 = 200.
    CarNode* near = computer(100, -150, 50, 2.0);            // d = 300: volume 98, pitch 300
    computer(-2000, 0, 0, 0.0);                                // far: volume 0, pitch 100
    const FixVector3 listener(fix(0), fix(0), fix(0));
    list.start_engines();

    struct Move {
        const char* what;
        int x, y, z;  // of the nearest computer car
        // The pitch bends by 10 for each unit the nearest car came closer since the last update,
        // held within -100 to 100. Going from 300 to 295 gives +50; going from 295 to 325 would
        // give -300 and is cut to -100.
        int volume, frequency;
    } moves[] = {
        {"first update: no bend", 100, -150, 50, 98 * 200 / 128, 16 * 200},
        {"5 units closer: bend +50", 95, -150, 50, 99 * 200 / 128, 16 * (200 + 50)},
        {"30 units away: bend -100 at most", 125, -150, 50, 96 * 200 / 128, 16 * (200 - 100)},
        {"standing: no bend", 125, -150, 50, 96 * 200 / 128, 16 * 200},
        {"on the listener: full volume", 0, 0, 0, 128 * 200 / 128, 16 * (200 + 100)},
    };
    // Each move is measured against the one before it, so their order matters. The first has no
    // bend because start_engines left last_distance at 0.
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        near->position = FixVector3(fix(m.x), fix(m.y), fix(m.z));
        list.update_engine_sound(listener);
        Playing p = playing(list_engine);
        EXPECT_EQ(p.count, 1);
        EXPECT_EQ(p.volume, m.volume);
        EXPECT_EQ(p.frequency, m.frequency);
        EXPECT_EQ(p.pan, 128);
        EXPECT_TRUE(p.looped);
    }
}

TEST_F(CarSounds, ListEngineIsSilentWithoutComputerCarsOrWhenAllAreFar)
{
    human();
    const FixVector3 listener(fix(0), fix(0), fix(0));
    list.start_engines();
    list.update_engine_sound(listener);
    Playing p = playing(list_engine);
    // The human car adds nothing to this sample, so with no computer car both volume and pitch are
    // 0.
    EXPECT_EQ(p.volume, 0);
    EXPECT_EQ(p.frequency, 0);

    // 1280 whole units (Manhattan) and more add nothing.
    computer(1000, 200, 80);
    // The car above is at exactly 1280, where the level reaches 0, and this one lies beyond it. A
    // level of 128 less 130 has to end at 0 and not below.
    computer(0, 0, -1300);
    list.start_engines();
    list.update_engine_sound(listener);
    EXPECT_EQ(playing(list_engine).volume, 0);
    // The mean pitch is still worked out when nothing can be heard; both cars stand still and give
    // 100 each.
    EXPECT_EQ(playing(list_engine).frequency, 16 * 100);
}

TEST(SoundDriver, RefusedInstallationEndsTheProgramWithTheLibrarysReason)
{
    ChildResult r = run_in_child([] {
        plat_early_init();
        system_driver->digi_drivers = recorder::drivers;
        // The recorder has a second driver that refuses to start. The text after the heading is
        // the library's own reason, so it has to be printed before the program ends.
        install_sound_or_exit(recorder::broken_id, MIDI_NONE, nullptr);
        std::printf("not reached\n");
    });
    EXPECT_EQ(r.out, "\n*** Error installing sound driver:\nthe card did not answer\n\n");
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exit_code, 1);
}

TEST(CarSamples, HumanCarsNeedTheEngineAndSkidFilesEvenWithoutSound)
{
    for (const char* missing : {"engine.wav", "skid.iff"}) {
        SCOPED_TRACE(missing);
        ScratchDir scratch("kestrix-carsamples");
        mkdir("snd", 0755);
        ASSERT_TRUE(write_bytes("snd/engine.wav", tiny_wav));
        ASSERT_TRUE(write_bytes("snd/skid.iff", tiny_iff));
        // Both files are written first and one is taken away, so the other is sure to be there and
        // only the named one can cause the message.
        unlink((std::string("snd/") + missing).c_str());
        ChildResult r = run_in_child([] {
            CarWorld world;
            // load_sounds loads nothing this way, so the report can only come from making the car,
            // which reads its samples whether or not sound is wanted.
            use_sound = false;
            load_sounds();
            new HumanCarNode(true);
            std::printf("made\n");
        });
        EXPECT_EQ(r.out, std::string("Unable to find file: '") + missing +
                             "' in path:\n(0) = snd\\\n(1) = ..\\snd\\\n(2) = .\\\n");
        EXPECT_EQ(r.exit_code, 1);
    }
}

}  // namespace
