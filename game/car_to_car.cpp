// The pushes cars give each other when they come close.
#include "game/car.h"
#include "game/car_maths.h"

namespace {

const fix push_range = fix(30);

}  // namespace

// Cars do not collide shape against shape: any two whose centres come close
// get a push of 1.0 each, apart along the line through both centres.
void CarList::car_to_car()
{
    for (CarNode* a = begin(); a; a = a->next()) {
        for (CarNode* b = a->next(); b; b = b->next()) {
            const FixVector3 d = a->position - b->position;
            if (abs_fix(d.x) + abs_fix(d.y) + abs_fix(d.z) >= push_range) continue;

            const FixVector3 sum = a->position + b->position;
            const FixVector3 mid(sum.x / 2, sum.y / 2, sum.z / 2);
            const FixVector3 u = unit_or_zero(d);

            a->apply_force("car to car", mid, u);
            b->apply_force("car to car", mid, -u);
        }
    }
}
