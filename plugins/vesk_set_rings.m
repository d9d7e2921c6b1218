% VESK_SET_RINGS  (help text follows)
