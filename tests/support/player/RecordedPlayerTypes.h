#ifndef KIV_TESTS_SUPPORT_PLAYER_RECORDEDPLAYERTYPES_H
#define KIV_TESTS_SUPPORT_PLAYER_RECORDEDPLAYERTYPES_H

// Three heterogeneous types besides the default one, as rcssserver sent them
// (ids 1 to 3), for tests and benchmarks that play with mixed types.
inline char const* const kRecordedPlayerTypes[] = {
    "(player_type (id 1)(player_speed_max 1.05)(stamina_inc_max 42.1752)(player_decay 0.355444)"
    "(inertia_moment 3.8861)(dash_power_rate 0.00647079)(player_size 0.3)(kickable_margin 0.728363)"
    "(kick_rand 0.128363)(extra_stamina 85.5154)(effort_max 0.857938)(effort_min 0.457938))",
    "(player_type (id 2)(player_speed_max 1.05)(stamina_inc_max 49.6262)(player_decay 0.469575)"
    "(inertia_moment 6.73937)(dash_power_rate 0.00522897)(player_size 0.3)(kickable_margin 0.74301)"
    "(kick_rand 0.14301)(extra_stamina 55.8355)(effort_max 0.976658)(effort_min 0.576658))",
    "(player_type (id 3)(player_speed_max 1.05)(stamina_inc_max 45.5688)(player_decay 0.307567)"
    "(inertia_moment 2.68917)(dash_power_rate 0.0059052)(player_size 0.3)(kickable_margin 0.684113)"
    "(kick_rand 0.0841125)(extra_stamina 73.8813)(effort_max 0.904475)(effort_min 0.504475))",
};

#endif
