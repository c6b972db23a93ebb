// The rows of a menu. Elements: Button, declared with DL2_LINKS(Button, ButtonList).
#ifndef DL2_INSTANCE_BUTTON_H
#define DL2_INSTANCE_BUTTON_H

#include "dl2/dl2.h"

class Button;

class ButtonList : public dl2_list<Button, ButtonList> {
public:
    DL2_INSTANCE()
};

#endif
