% VESK_SET_TUBE_IN  (help text follows)
