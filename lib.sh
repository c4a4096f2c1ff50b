act(){ echo "$(date +%s.%3N) ACT $*" >> $W/ts.log; eval "$*"; }
