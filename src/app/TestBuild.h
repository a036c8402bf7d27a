#pragma once

// Whether the player's settings (the data folder's settings.conf, --settings, --set) may move
// the endpoints: only in a test build (CMake option HEXMERGE_TEST_BUILD), whose tests point
// them at loopback servers. TestBuild.cpp is compiled apart for each program, so that the
// test build links its shipped twin from the same objects.
bool PlayerMayMoveEndpoints();
