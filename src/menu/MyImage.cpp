/*
 * Passes the colour through to the image; without one, reading gives white and setting does
 * nothing.
 */
#include "menu/MyImage.h"

engine::Color MyImage::color() const {
    const engine::Image* image = m_image.get();
    return image != nullptr ? image->color() : engine::Color{1, 1, 1, 1};
}

void MyImage::setColor(engine::Color value) {
    if (engine::Image* image = m_image.get()) {
        image->setColor(value);
    }
}
