at 1 expect X text "open
