// DialogGift statics.
#include "game/dialogs/DialogGift.h"

int DialogGift::type_color = 0;
int DialogGift::type_num = 0;
int DialogGift::type_gift = 0;
