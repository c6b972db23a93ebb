// The cars of a race or the parked ones. A CarNode is also an ObjectNode in an
// ObjectList: it declares its second set of links with
// DL2_SECOND_LINKS(CarNode, CarList, ObjectNode).
#ifndef DL2_INSTANCE_CAR_H
#define DL2_INSTANCE_CAR_H

#include "dl2/dl2.h"

struct FixVector3;
struct SAMPLE;
class CarNode;

class CarList : public dl2_list<CarNode, CarList> {
public:
    DL2_INSTANCE()

    // The list's own engine loop, standing for all its computer cars; set
    // when the list is made, and not owned.
    SAMPLE* engine_sample = nullptr;
    // Distance from the listener to the nearest computer car at the last
    // engine update, whole world units; 0 while not yet known.
    int last_distance = 0;

    // Defined with the engine sounds and the push between cars.
    void start_engines();
    void stop_engines();
    void car_to_car();
    void update_engine_sound(const FixVector3& listener);
};

#endif
