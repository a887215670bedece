#include "screens/screen_fit.h"

#include <vector>

#include "engine/ui/canvas_scaler.h"
#include "settings/fix_resolution_canvas.h"

void fitCanvasToScreen(engine::GameObject* canvas) {
    canvas->addComponent<engine::ui::CanvasScaler>();
    canvas->addComponent<FixResolutionCanvas>(std::vector<ScreenTemplate>{
        {1080, 2340, 0},    // tall phones, 19.5:9
        {1080, 1920, 0.5},  // 16:9 phones: the reference shape, either way fits
        {1536, 2048, 1},    // tablets, 4:3
    });
}
