% VESK_SET_RINGS_MT  (help text follows)
