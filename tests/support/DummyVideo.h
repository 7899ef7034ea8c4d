#pragma once

// Points SDL at its dummy video driver and software renderer, which need no
// display; call before the first SDL call of a test.
void UseDummyVideo();
