/*
 * Activates the progress popup; with none set, a press does nothing.
 */
#include "gallery/gift_process_show_button.h"

void GiftProcessShowButton::ShowGiftProgessPopup() {
    if (GiftProgessPopup) GiftProgessPopup->setActive(true);
}
