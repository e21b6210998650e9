// A linear tween of an image's (or any graphic's) tint colour, all four components. The start
// colour is read when ChangeColor is called; the routine it returns is built but not started.
// Once started, the first step writes the start colour (or, for a duration of 0 or less, `to`
// and onComplete at once), then one colour per frame, and exactly `to` in the last step,
// followed by onComplete. The tween keeps a Ref to the graphic: once it is destroyed it ends at
// its next step without writing or completing. Stopping it leaves the last colour written.
#pragma once

#include <functional>

#include "engine/core/Geometry.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "utility/Coroutines.h"

namespace Utility {

class ImageExtension {
public:
    ImageExtension() = delete;

    static engine::Routine ChangeColor(engine::Graphic& image, engine::Color to, float duration,
                                       Utility::Coroutines::Callback onComplete = {});
};

}  // namespace Utility
