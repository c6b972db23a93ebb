/*
 * Exercises a doubly linked list whose links live inside its elements, using shapes that sit in
 * one list and squares that sit in two at once. The ordinary tests compare the order of ids after
 * each operation and let check() verify the links in both directions. A failed check ends the
 * program, so damaged lists are tried in child processes, whose exit code and printed text the
 * parent compares. Lists own their elements, and a shared counter of living shapes shows whether
 * each was deleted. The end of the file covers cleanup from exit hooks and the file names that the
 * game's own lists report.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dl2/button.h"
#include "dl2/car.h"
#include "dl2/check.h"
#include "dl2/dl2.h"
#include "dl2/hill.h"
#include "dl2/hog.h"
#include "dl2/level.h"
#include "dl2/object.h"
#include "dl2/track.h"
#include "support/child_process.h"

// Element types of the tests' own: a shape in a ShapeList, and a square that
// is also in a SquareList through a second set of links, as a car is.
namespace {

// Declared ahead because the link macros in the elements name these lists before they are defined.
class ShapeList;
class SquareList;

// Raised by Shape's constructor and lowered by its destructor. The tests share it, so those that
// read it set it to 0 first.
int live_shapes = 0;

class Shape {
    DL2_LINKS(Shape, ShapeList)
    explicit Shape(int id_) : id(id_) { init_links(); live_shapes++; }
    // Virtual, so that deleting a square through a Shape pointer also runs Square's destructor and
    // takes it out of its second list.
    virtual ~Shape() { unlink(); live_shapes--; }
    int id;
};

// Passes itself to the template as the second argument, which ties the shared list code to this
// class's own failure functions below.
class ShapeList : public dl2_list<Shape, ShapeList> {
public:
    DL2_INSTANCE()
};

// Has Shape's links and a second set under the same names. Plain owner() or unlink() on a Square
// means the second set; the first is reached as Shape::owner() or Shape::unlink().
class Square : public Shape {
    DL2_SECOND_LINKS(Square, SquareList, Shape)
    explicit Square(int id_) : Shape(id_) { init_links(); }
    // Leaves only the square list. Shape's destructor runs next and leaves the shape list, so each
    // class clears the links it added.
    ~Square() override { unlink(); }
};

class SquareList : public dl2_list<Square, SquareList> {
public:
    DL2_INSTANCE()
};

}  // namespace

// These supply the file name for a failed check, while the line is passed in by the list code. The
// .cpp names go with checks of whole lists and inserts, the .h names with the check inside
// next_node().
void ShapeList::dl2_failed(const char* e, int line) { assertion_failed(e, "shape.cpp", line); }
void ShapeList::dl2_header_failed(const char* e, int line) { assertion_failed(e, "shape.h", line); }
void SquareList::dl2_failed(const char* e, int line) { assertion_failed(e, "square.cpp", line); }
void SquareList::dl2_header_failed(const char* e, int line) { assertion_failed(e, "square.h", line); }

namespace {

// Follows the forward links only, so it can't notice a wrong back link and would never end on a
// loop. That is why the tests call check() as well.
template <class List>
std::vector<int> ids(const List& list)
{
    std::vector<int> out;
    for (auto* n = list.begin(); n; n = n->next()) out.push_back(n->id);
    return out;
}

// Appends new shapes with the given ids; the list owns them.
void fill(ShapeList& list, std::vector<Shape*>& made, std::initializer_list<int> ids_)
{
    // append_to returns the element itself, which lets the pointer be recorded in the same step.
    // The vector only borrows it: the pointer dangles once the list has deleted the shape.
    for (int id : ids_) made.push_back((new Shape(id))->append_to(&list));
}

TEST(Dl2List, AppendKeepsOrderAndLinks)
{
    ShapeList list;
    std::vector<Shape*> s;
    fill(list, s, {1, 2, 3});
    list.check();
    EXPECT_EQ(ids(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.size(), 3);
    EXPECT_FALSE(list.is_empty());
    EXPECT_EQ(list.lptr_begin, s[0]);
    EXPECT_EQ(list.lptr_end, s[2]);
    EXPECT_EQ(s[0]->prev(), nullptr);
    EXPECT_EQ(s[1]->prev(), s[0]);
    EXPECT_EQ(s[2]->next(), nullptr);
    EXPECT_EQ(s[1]->owner(), &list);
    EXPECT_EQ(s[1]->next_node(), s[2]);
    // The last element has no successor whose owner could be compared, so the result is plain null
    // and no check fails.
    EXPECT_EQ(s[2]->next_node(), nullptr);
}

TEST(Dl2List, InsertAtBeginAndAfter)
{
    ShapeList list;
    std::vector<Shape*> s;
    fill(list, s, {1, 2});
    // From 1 2 the three inserts give 0 1 2, then 0 1 5 2, then 0 1 5 2 9. The last one follows
    // the final element and so must move lptr_end too.
    Shape* first = (new Shape(0))->insert_at_begin(&list);
    Shape* middle = (new Shape(5))->insert_after(s[0]);
    Shape* last = (new Shape(9))->insert_after(s[1]);
    list.check();
    EXPECT_EQ(ids(list), (std::vector<int>{0, 1, 5, 2, 9}));
    EXPECT_EQ(list.lptr_begin, first);
    EXPECT_EQ(list.lptr_end, last);
    EXPECT_EQ(middle->prev(), s[0]);
    EXPECT_EQ(s[1]->prev(), middle);

    // Into an empty list, insert_at_begin sets both ends.
    ShapeList other;
    Shape* only = (new Shape(7))->insert_at_begin(&other);
    EXPECT_EQ(other.lptr_begin, only);
    EXPECT_EQ(other.lptr_end, only);
}

TEST(Dl2List, MovesThatChangeNothing)
{
    ShapeList list;
    std::vector<Shape*> s;
    fill(list, s, {1, 2, 3});
    // Already the last element, so it has to end up where it was.
    s[2]->insert_at_end(&list);
    EXPECT_EQ(ids(list), (std::vector<int>{1, 2, 3}));
    // Here the element is both the one moved and the place to move it to. Unlinking it first would
    // lose the position and the owner that the insert needs.
    s[1]->insert_after(s[1]);
    EXPECT_EQ(ids(list), (std::vector<int>{1, 2, 3}));
    list.check();
}

TEST(Dl2List, MovingBetweenListsKeepsBothValid)
{
    ShapeList a, b;
    std::vector<Shape*> s;
    fill(a, s, {1, 2, 3});
    fill(b, s, {4});
    // An insert takes a linked element out of its old list by itself. After the two moves a holds
    // only 3, which is then both its begin and its end, and b holds 4 2 1.
    s[1]->insert_at_end(&b);  // from the middle
    s[0]->insert_at_end(&b);  // from the front
    a.check();
    b.check();
    EXPECT_EQ(ids(a), (std::vector<int>{3}));
    EXPECT_EQ(ids(b), (std::vector<int>{4, 2, 1}));
    EXPECT_EQ(a.lptr_begin, s[2]);
    EXPECT_EQ(a.lptr_end, s[2]);
    EXPECT_EQ(s[0]->owner(), &b);
    // Taking out the only element must clear both ends of a, or its next check would find one end
    // without the other.
    s[2]->insert_at_begin(&b);  // the last of a, emptying it
    EXPECT_TRUE(a.is_empty());
    EXPECT_EQ(ids(b), (std::vector<int>{3, 4, 2, 1}));
    b.check();
}

TEST(Dl2List, UnlinkOnlyAndUnlinkedElement)
{
    ShapeList list;
    Shape* only = (new Shape(1))->append_to(&list);
    only->unlink();
    EXPECT_EQ(list.lptr_begin, nullptr);
    EXPECT_EQ(list.lptr_end, nullptr);
    EXPECT_EQ(only->owner(), nullptr);
    EXPECT_TRUE(list.is_empty());
    only->unlink();  // in no list: nothing happens
    EXPECT_EQ(only->next(), nullptr);
    EXPECT_EQ(only->prev(), nullptr);
    EXPECT_EQ(only->owner(), nullptr);
    // Unlinking gave the shape back to the test, as no list is left to delete it.
    delete only;
}

TEST(Dl2List, CyclicNextAndPrev)
{
    ShapeList list;
    std::vector<Shape*> s;
    fill(list, s, {1, 2, 3});
    // Where next() and prev() give null at the ends, the cyclic forms wrap round: after 3 comes 1,
    // and before 1 comes 3. A single element is its own neighbour on both sides.
    EXPECT_EQ(s[2]->cyclic_next(), s[0]);
    EXPECT_EQ(s[0]->cyclic_prev(), s[2]);
    EXPECT_EQ(s[0]->cyclic_next(), s[1]);
    EXPECT_EQ(s[1]->cyclic_prev(), s[0]);
    ShapeList one;
    Shape* single = (new Shape(9))->append_to(&one);
    EXPECT_EQ(single->cyclic_next(), single);
    EXPECT_EQ(single->cyclic_prev(), single);
}

TEST(Dl2List, DeleteAllAndDestructors)
{
    live_shapes = 0;
    {
        // The inner scope ends the list's life before the last comparison, so that its destructor
        // has to delete 4 and 5.
        ShapeList list;
        list.delete_all();  // empty: nothing to do
        EXPECT_EQ(list.size(), 0);
        std::vector<Shape*> s;
        fill(list, s, {1, 2, 3});
        EXPECT_EQ(live_shapes, 3);
        // The pointers in s dangle from here on, so the test looks only at the counter and the
        // list's ends.
        list.delete_all();
        EXPECT_EQ(live_shapes, 0);
        EXPECT_EQ(list.lptr_begin, nullptr);
        EXPECT_EQ(list.lptr_end, nullptr);
        fill(list, s, {4, 5});
    }
    EXPECT_EQ(live_shapes, 0);  // the list's destructor deleted them
}

TEST(Dl2List, DestroyingALinkedElementRemovesIt)
{
    ShapeList list;
    std::vector<Shape*> s;
    fill(list, s, {1, 2, 3, 4});
    // Deletes from the middle, then from the front and the back, so each way of closing the gap is
    // used. Shape 3 is left as both begin and end.
    delete s[1];
    list.check();
    EXPECT_EQ(ids(list), (std::vector<int>{1, 3, 4}));
    delete s[0];
    delete s[3];
    list.check();
    EXPECT_EQ(list.lptr_begin, s[2]);
    EXPECT_EQ(list.lptr_end, s[2]);
}

TEST(Dl2List, DoubleMembershipKeepsTheTwoListsApart)
{
    live_shapes = 0;
    ShapeList active, idle;
    SquareList racing, parked;
    Square* a = new Square(1);
    Square* b = new Square(2);
    Shape* plain = new Shape(3);
    // Overloading picks the set of links by the list's type.
    a->insert_at_end(&active);
    b->insert_at_end(&active);
    plain->insert_at_end(&active);
    // The squares join racing while they stay in active. The order there is 2 1 against 1 2 3 in
    // active, which shows that the two sets of links are independent.
    a->insert_at_end(&racing);
    b->insert_at_begin(&racing);
    EXPECT_EQ(ids(active), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ids(racing), (std::vector<int>{2, 1}));

    // Moving in one list leaves the other alone.
    a->insert_at_end(&parked);
    a->Shape::insert_at_end(&idle);
    active.check();
    idle.check();
    racing.check();
    parked.check();
    EXPECT_EQ(ids(active), (std::vector<int>{2, 3}));
    EXPECT_EQ(ids(idle), (std::vector<int>{1}));
    EXPECT_EQ(ids(racing), (std::vector<int>{2}));
    EXPECT_EQ(ids(parked), (std::vector<int>{1}));
    // The same object gives two owners: the unqualified call reads the square links, the qualified
    // one the shape links.
    EXPECT_EQ(a->owner(), &parked);
    EXPECT_EQ(a->Shape::owner(), &idle);

    // The base's operations without a list argument are reached through it.
    b->Shape::unlink();
    EXPECT_EQ(ids(active), (std::vector<int>{3}));
    EXPECT_EQ(b->owner(), &racing);

    // Destroying a square takes it out of both of its lists.
    b->Shape::insert_at_begin(&active);
    // At this point b is linked in both active and racing, so one delete has to repair two lists.
    delete b;
    active.check();
    racing.check();
    EXPECT_EQ(ids(active), (std::vector<int>{3}));
    EXPECT_TRUE(racing.is_empty());
    // Now in idle and parked, each of which holds nothing else and must end up empty.
    delete a;
    EXPECT_TRUE(idle.is_empty());
    EXPECT_TRUE(parked.is_empty());
    // Deleted by hand while still in active, so that the counter reaches 0 before the lists
    // themselves are destroyed.
    delete plain;
    EXPECT_EQ(live_shapes, 0);
}

// Corrupted lists and misuse end the program with the check that found it.
struct Corruption {
    const char* name;
    // Damages a list of shapes 1, 2, 3 and, in the same function, makes the call that must notice
    // it. A plain function pointer is enough because the lambdas capture nothing.
    void (*spoil)(ShapeList& list, std::vector<Shape*>& s);
    // The child's complete output, compared for equality. The line number in it is the one the
    // list code passes along with the condition.
    const char* message;
};

const Corruption corruptions[] = {
    {"begin without end", [](ShapeList& l, std::vector<Shape*>&) { l.lptr_end = nullptr; l.check(); },
     "*** Assertion failed at shape.cpp line 247: lptr_begin == null\n"},
    {"end without begin", [](ShapeList& l, std::vector<Shape*>&) { l.lptr_begin = nullptr; l.check(); },
     "*** Assertion failed at shape.cpp line 243: lptr_end == null\n"},
    {"foreign owner",
     [](ShapeList& l, std::vector<Shape*>& s) {
         static ShapeList other;
         s[1]->lptr_owner = &other;
         l.check();
     },
     "*** Assertion failed at shape.cpp line 251: this == node->lptr_owner\n"},
    {"broken back link", [](ShapeList& l, std::vector<Shape*>& s) { s[2]->lptr_prev = s[0]; l.check(); },
     "*** Assertion failed at shape.cpp line 253: node->lptr_prev->lptr_next == node\n"},
    {"first element with a predecessor",
     [](ShapeList& l, std::vector<Shape*>& s) {
         // The outsider points forward to s[0], so the rule that a predecessor's successor is the
         // node itself holds. Only the comparison with the element walked before, of which the
         // first has none, finds it.
         static Shape outside(8);
         outside.lptr_next = s[0];
         s[0]->lptr_prev = &outside;
         l.check();
     },
     "*** Assertion failed at shape.cpp line 252: node->lptr_prev == last_node\n"},
    {"end not the last", [](ShapeList& l, std::vector<Shape*>& s) { l.lptr_end = s[1]; l.check(); },
     "*** Assertion failed at shape.cpp line 257: last_node == lptr_end\n"},
    {"loop back to the front",
     [](ShapeList& l, std::vector<Shape*>& s) {
         // The walk comes from s[2] back to s[0], whose back link is still null and not s[2], so
         // it stops there.
         s[2]->lptr_next = s[0];
         l.check();
     },
     "*** Assertion failed at shape.cpp line 252: node->lptr_prev == last_node\n"},
    {"loop inside",
     [](ShapeList& l, std::vector<Shape*>& s) {
         // Every element still is its predecessor's successor.
         s[2]->lptr_next = s[1];
         // The walk goes 1, 2, 3 and then 2 again. There the back link names shape 1 while the
         // walk came from shape 3. Counting without that comparison would never end.
         l.size();
     },
     "*** Assertion failed at shape.cpp line 252: node->lptr_prev == last_node\n"},
    {"size of a corrupted list", [](ShapeList& l, std::vector<Shape*>&) { l.lptr_end = nullptr; l.size(); },
     "*** Assertion failed at shape.cpp line 247: lptr_begin == null\n"},
    {"is_empty of a corrupted list", [](ShapeList& l, std::vector<Shape*>&) { l.lptr_begin = nullptr; l.is_empty(); },
     "*** Assertion failed at shape.cpp line 243: lptr_end == null\n"},
    {"delete_all of a corrupted list",
     [](ShapeList& l, std::vector<Shape*>& s) {
         s[0]->lptr_owner = nullptr;
         l.delete_all();
     },
     "*** Assertion failed at shape.cpp line 251: this == node->lptr_owner\n"},
    {"next_node into another list",
     [](ShapeList&, std::vector<Shape*>& s) {
         static ShapeList other;
         // Only the successor's owner is changed. next_node() on s[1] compares the two owners and
         // reports under the header's name.
         s[2]->lptr_owner = &other;
         s[1]->next_node();
     },
     "*** Assertion failed at shape.h line 25: lptr_next->lptr_owner == lptr_owner\n"},
    {"insert after an element in no list",
     [](ShapeList&, std::vector<Shape*>& s) {
         Shape* loose = new Shape(8);
         s[0]->insert_after(loose);
     },
     "*** Assertion failed at shape.cpp line 128: node->lptr_owner\n"},
    {"insert after null", [](ShapeList&, std::vector<Shape*>& s) { s[0]->insert_after(nullptr); },
     "*** Assertion failed at shape.cpp line 124: node != null\n"},
    {"insert at the end of no list", [](ShapeList&, std::vector<Shape*>& s) { s[0]->insert_at_end(nullptr); },
     "*** Assertion failed at shape.cpp line 156: list != null\n"},
    {"insert at the begin of no list", [](ShapeList&, std::vector<Shape*>& s) { s[0]->insert_at_begin(nullptr); },
     "*** Assertion failed at shape.cpp line 107: list != null\n"},
    {"last element without owner",
     [](ShapeList& l, std::vector<Shape*>& s) {
         // The new shape is in order here; it is the current last element, to which it would be
         // linked, that has lost its owner.
         s[2]->lptr_owner = nullptr;
         (new Shape(8))->insert_at_end(&l);
     },
     "*** Assertion failed at shape.cpp line 159: list->lptr_end->lptr_owner\n"},
    {"cyclic next of an element in no list", [](ShapeList&, std::vector<Shape*>&) { (new Shape(8))->cyclic_next(); },
     "*** Assertion failed at shape.cpp line 175: lptr_owner\n"},
    {"cyclic prev of an element in no list", [](ShapeList&, std::vector<Shape*>&) { (new Shape(8))->cyclic_prev(); },
     "*** Assertion failed at shape.cpp line 190: lptr_owner\n"},
};

TEST(Dl2List, CorruptionAndMisuseFailTheirChecks)
{
    for (const Corruption& c : corruptions) {
        // One child per row, because the failing check ends the process and the damage must not
        // reach the next row.
        ChildResult r = run_in_child([&] {
            alarm(10);  // a check that loops must not hang the tests
            ShapeList list;
            std::vector<Shape*> s;
            fill(list, s, {1, 2, 3});
            c.spoil(list, s);
            // Leaves without running the list's destructor, which could fail on the damaged links
            // and pass for the check under test. Code 0 then shows up as a mismatch below.
            std::_Exit(0);  // the check did not fire
        });
        // False if a signal ended the child, as the alarm does when a check loops.
        EXPECT_TRUE(r.exited) << c.name;
        EXPECT_EQ(r.exit_code, 1) << c.name;
        EXPECT_EQ(r.out, c.message) << c.name;
    }
}

// The operations for exit hooks never end the program: the hook deletes a
// list whose links agree and leaves a corrupted one alone, and exit goes on
// with its code.
struct ExitHookCase {
    const char* name;
    void (*spoil)(ShapeList& list, std::vector<Shape*>& s);
    // Tells whether the links agreed and how many shapes were left alive: 0 after a deletion, 3
    // where the list was left alone.
    const char* out;
};

// Global, because std::atexit takes a plain function, which can't capture the list.
ShapeList* hook_list = nullptr;

const ExitHookCase exit_hook_cases[] = {
    {"links that agree", [](ShapeList&, std::vector<Shape*>&) {}, "agree 1, live 0\n"},
    {"begin without end", [](ShapeList& l, std::vector<Shape*>&) { l.lptr_end = nullptr; }, "agree 0, live 3\n"},
    {"end without begin", [](ShapeList& l, std::vector<Shape*>&) { l.lptr_begin = nullptr; }, "agree 0, live 3\n"},
    {"foreign owner",
     [](ShapeList&, std::vector<Shape*>& s) {
         // Static, since this function returns long before the hook looks at the owner. It is
         // built before the hook is registered, so exit runs the hook first and destroys this list
         // later.
         static ShapeList other;
         s[1]->lptr_owner = &other;
     },
     "agree 0, live 3\n"},
    {"broken back link", [](ShapeList&, std::vector<Shape*>& s) { s[2]->lptr_prev = s[0]; }, "agree 0, live 3\n"},
    {"end not the last", [](ShapeList& l, std::vector<Shape*>& s) { l.lptr_end = s[1]; }, "agree 0, live 3\n"},
    {"loop back to the front", [](ShapeList&, std::vector<Shape*>& s) { s[2]->lptr_next = s[0]; }, "agree 0, live 3\n"},
    {"loop inside", [](ShapeList&, std::vector<Shape*>& s) { s[2]->lptr_next = s[1]; }, "agree 0, live 3\n"},
    {"element its own successor", [](ShapeList&, std::vector<Shape*>& s) { s[1]->lptr_next = s[1]; }, "agree 0, live 3\n"},
};

TEST(Dl2List, ExitHookOperationsNeverEndTheProgram)
{
    for (const ExitHookCase& c : exit_hook_cases) {
        ChildResult r = run_in_child([&] {
            alarm(10);  // a walk that loops must not hang the tests
            // The printed count must start from 0, whatever earlier tests did to the counter.
            live_shapes = 0;
            hook_list = new ShapeList();  // never destroyed: only the hook empties it
            std::vector<Shape*> s;
            fill(*hook_list, s, {1, 2, 3});
            c.spoil(*hook_list, s);
            std::atexit([] {
                // Asks before deleting, as delete_all_unchecked() relies on sound links.
                // links_agree() returns false where check() would end the program, even on a loop.
                const bool agree = hook_list->links_agree();
                if (agree) hook_list->delete_all_unchecked();
                // Called in both cases. The count of 3 for damaged lists shows that it deletes
                // nothing.
                hook_list->forget_all();
                // Reaches the parent because exit flushes the output streams only after the hooks
                // have run.
                std::printf("agree %d, live %d\n", agree ? 1 : 0, live_shapes);
            });
            // Must be exit and not _Exit, which would skip the hook. The code 0 has to survive the
            // hook unchanged.
            std::exit(0);
        });
        EXPECT_TRUE(r.exited) << c.name;
        EXPECT_EQ(r.exit_code, 0) << c.name << r.out;
        EXPECT_EQ(r.out, c.out) << c.name;
    }
}

// Every instance names its own implementation file, and its element header
// for the accessor check.
struct Instance {
    // Static functions of the list classes, so they can be called without making a list.
    void (*failed)(const char*, int);
    void (*header_failed)(const char*, int);
    const char* file;
    const char* header;
};

const Instance instances[] = {
    {HillList::dl2_failed, HillList::dl2_header_failed, "hill.cpp", "hill.h"},
    {TrackList::dl2_failed, TrackList::dl2_header_failed, "track.cpp", "track.h"},
    {LevelList::dl2_failed, LevelList::dl2_header_failed, "level.cpp", "level.h"},
    {ButtonList::dl2_failed, ButtonList::dl2_header_failed, "button.cpp", "button.h"},
    {ObjectList::dl2_failed, ObjectList::dl2_header_failed, "object.cpp", "object.h"},
    {CarList::dl2_failed, CarList::dl2_header_failed, "car.cpp", "car.h"},
    {HogList::dl2_failed, HogList::dl2_header_failed, "hog.cpp", "hog.h"},
};

TEST(Dl2List, InstancesNameTheirOwnFiles)
{
    for (const Instance& i : instances) {
        // Calls the failure function directly with a sample condition and line. Both must come out
        // as given, so only the file name depends on the instance.
        ChildResult r = run_in_child([&] { i.failed("last_node == lptr_end", 257); });
        EXPECT_EQ(r.exit_code, 1) << i.file;
        EXPECT_EQ(r.out, std::string("*** Assertion failed at ") + i.file + " line 257: last_node == lptr_end\n");
        r = run_in_child([&] { i.header_failed("lptr_next->lptr_owner == lptr_owner", 25); });
        EXPECT_EQ(r.exit_code, 1) << i.header;
        EXPECT_EQ(r.out, std::string("*** Assertion failed at ") + i.header + " line 25: lptr_next->lptr_owner == lptr_owner\n");
    }
}

}  // namespace
