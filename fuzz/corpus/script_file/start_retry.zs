# Start a run, tap, wait for the game over, retry.
at 200 expect StartButton enabled
at +0 click StartButton
at +120 tap
at +40 key Up
at +900 expect RetryButton visible
at +0 expect MenuButtons/GameOverCaption text "GAME OVER"
at +0 dump over.json
at +0 shot over.png
at +0 click StoreUI/CloseButton
at +1 type "name # one"
at +60 quit
