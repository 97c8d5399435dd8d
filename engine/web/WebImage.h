// Image files in the browser build: PNG and JPEG decoded in the page's own code (stb_image).
#pragma once

namespace ox {

// Makes the texture cache decode PNG and JPEG files.
void installWebImageDecoder();

}  // namespace ox
