/*
 * Splits the font work around the showing of the window: whileShowing() starts the preparation in
 * the background and afterShowing() finishes it.
 */
#include "app/FontStartup.h"

#include "toolkit/BundledFaces.h"
#include "toolkit/FontConfiguration.h"
#include "toolkit/FontLoading.h"

void FontStartup::beforeApplication()
{
    FontConfiguration::useOwn();
    if (!BundledFaces::allPresent())
        FontConfiguration::readSystemInBackground();
}

void FontStartup::whileShowing()
{
    FontLoading::prepareInBackground();
}

void FontStartup::afterShowing()
{
    FontLoading::finish();
}
