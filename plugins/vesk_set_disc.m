% VESK_SET_DISC  (help text follows)
