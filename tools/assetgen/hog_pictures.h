// The hogs: small pink pigs that trot over the landscape, and the splat of
// one that a car has run over.
#ifndef KESTRIX_ASSETGEN_HOG_PICTURES_H
#define KESTRIX_ASSETGEN_HOG_PICTURES_H

#include "platform/plat.h"

// Walking frame f (0..3). The caller destroys the bitmaps (colour 0 is
// transparent).
BITMAP* make_hog_walking_right(int f);  // towards +x
BITMAP* make_hog_walking_left(int f);   // towards -x: the mirror image
BITMAP* make_hog_walking_front(int f);  // along +-y

constexpr int hog_splat_frames = 9;
// Splat frame k (0..8): the body squashing while the splash spreads.
BITMAP* make_hog_splat(int k);
// The hog lying flat after the splat.
BITMAP* make_hog_flattened();

#endif
